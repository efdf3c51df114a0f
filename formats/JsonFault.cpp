#include "formats/JsonFault.h"

#include <iterator>
#include <nlohmann/json.hpp>

namespace {

// The text that brings the parser to `state` inside `open`.
std::string Prefix(std::string_view open, JsonState state) {
  std::string prefix;
  const size_t outer = open.empty() ? 0 : open.size() - 1;
  for (size_t i = 0; i < outer; ++i) prefix += open[i] == '[' ? "[" : "{\"\":";
  switch (state) {
    case JsonState::TopValue:
      break;
    case JsonState::End:
      prefix += "0 ";
      break;
    case JsonState::ArrayFirst:
      prefix += "[";
      break;
    case JsonState::ArrayNext:
      prefix += "[0,";
      break;
    case JsonState::ObjectFirst:
      prefix += "{";
      break;
    case JsonState::ObjectNext:
      prefix += "{\"\":0,";
      break;
    case JsonState::Colon:
      prefix += "{\"\"";
      break;
    case JsonState::ObjectValue:
      prefix += "{\"\":";
      break;
    case JsonState::After:
      prefix += open.empty() || open.back() == '[' ? "[0 " : "{\"\":0 ";
      break;
  }
  return prefix;
}

struct Feed {
  std::string text;
  size_t pos = 0;
  bool sawEnd = false;
};

// An input iterator over a Feed that counts what the parser takes; the default one is the end.
class FeedByte {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  FeedByte() = default;
  explicit FeedByte(Feed* feed) : feed_(feed) {}
  char operator*() const { return feed_->text[feed_->pos]; }
  FeedByte& operator++() {
    ++feed_->pos;
    return *this;
  }
  FeedByte operator++(int) {
    FeedByte before = *this;
    ++feed_->pos;
    return before;
  }
  bool operator==(const FeedByte& other) const { return AtEnd() == other.AtEnd(); }
  bool operator!=(const FeedByte& other) const { return !(*this == other); }

 private:
  bool AtEnd() const {
    if (!feed_) return true;
    if (feed_->pos < feed_->text.size()) return false;
    feed_->sawEnd = true;
    return true;
  }
  Feed* feed_ = nullptr;
};

class FaultSax {
 public:
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(nlohmann::json::number_integer_t) { return true; }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return true; }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(nlohmann::json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::json::exception& error) {
    position_ = position;
    what_ = error.what();
    return false;
  }

  std::optional<size_t> position_;
  std::string what_;
};

// The end of `prefix` from its last string or number on: what the parser quotes of it when
// nothing after it begins a string or number.
std::string QuotedTail(const std::string& prefix) {
  const size_t zero = prefix.rfind('0'), quote = prefix.rfind('"');
  size_t start = zero;
  if (quote != std::string::npos && (zero == std::string::npos || quote - 1 > zero))
    start = quote - 1;  // the prefix's strings are all ""
  return start == std::string::npos ? "" : prefix.substr(start);
}

}  // namespace

std::optional<JsonFault> NlohmannFault(std::string_view open, JsonState state,
                                       std::string_view bytes, bool quoted) {
  Feed feed;
  feed.text = Prefix(open, state);
  const std::string tail = quoted ? "" : QuotedTail(feed.text);
  const size_t prefix = feed.text.size();
  feed.text += bytes;
  FaultSax sax;
  nlohmann::json::sax_parse(FeedByte(&feed), FeedByte(), &sax);
  if (!sax.position_ || *sax.position_ < prefix || feed.pos < prefix) return std::nullopt;
  JsonFault fault;
  fault.position = *sax.position_ - prefix;
  fault.advanced = feed.pos - prefix;
  fault.sawEnd = feed.sawEnd;
  fault.what = FaultText(sax.what_);
  const std::string quote = "; last read: '";
  const size_t at = tail.empty() ? std::string::npos : fault.what.find(quote + tail);
  if (at != std::string::npos) fault.what.erase(at + quote.size(), tail.size());
  return fault;
}

std::string NlohmannFaultOfText(std::string_view text) {
  const std::optional<JsonFault> fault = NlohmannFault("", JsonState::TopValue, text);
  if (!fault) return "";
  int64_t line = 1;
  uint64_t start = 0, previous = 0;
  for (uint64_t i = 0; i < fault->advanced; ++i) {
    if (text[i] != '\n') continue;
    ++line;
    previous = start;
    start = i + 1;
  }
  if (fault->position < start && line > 1) {
    --line;
    start = previous;
  }
  const uint64_t column = fault->position > start ? fault->position - start : 0;
  return std::to_string(line) + ":" + std::to_string(column) + ": " + fault->what;
}

std::string FaultText(const std::string& what) {
  const size_t column = what.find(", column ");
  if (column != std::string::npos) {
    const size_t colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}
