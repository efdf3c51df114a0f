#include "formats/GeoJsonSource.h"

#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>

#include "formats/JsonBounds.h"
#include "platform/Exceptions.h"
#include "platform/TextInput.h"

namespace {

constexpr size_t kBlock = 64 * 1024;
constexpr size_t kBatch = 1024;
constexpr size_t kMaxBatches = 8;
// How far PointAhead looks for a point past positions out of range.
constexpr size_t kMaxItemsAhead = 64 * 1024;

// The file's bytes for the parser (a UTF-16 file's as UTF-8), block by block and within
// JsonBounds, with the line and column of the last byte handed out.
class JsonInput {
 public:
  explicit JsonInput(TextInput file) : file_(std::move(file)), buffer_(new char[kBlock]) {}

  bool AtEnd() { return !Settle(); }
  char Byte() const { return buffer_[pos_]; }
  void Advance() {
    Step();
    ++handed_;
    settled_ = false;
  }
  // "LINE:COLUMN" of the byte that ends `position` bytes of what the parser took (its count,
  // which may be a byte short of what it took, as it puts a byte back), the column from 1.
  std::string Where(uint64_t position) const { return WhereInFile(position + passed_); }
  uint64_t Read() const { return handed_; }
  const std::string& ReadFault() const { return readFault_; }
  // A fault JsonBounds found, with its place: "LINE:COLUMN: what".
  const std::string& BoundsFault() const { return boundsFault_; }
  void Close() { file_.Close(); }

 private:
  // Passes over the bytes JsonBounds leaves out; false at the end of the file or at a fault.
  bool Settle() {
    while (boundsFault_.empty()) {
      if (pos_ == end_ && !Fill()) return false;
      if (settled_) return true;
      switch (bounds_.Next(static_cast<unsigned char>(buffer_[pos_]))) {
        case JsonBounds::Take::Hand:
          settled_ = true;
          return true;
        case JsonBounds::Take::Skip:
          Step();
          ++passed_;
          break;
        case JsonBounds::Take::Fault:
          boundsFault_ = WhereInFile(offset_ + 1) + ": " + bounds_.Fault();
          break;
      }
    }
    return false;
  }
  // Past the byte at pos_.
  void Step() {
    ++offset_;
    if (buffer_[pos_++] == '\n') {
      ++line_;
      previousLineStart_ = lineStart_;
      lineStart_ = offset_;
    }
  }
  std::string WhereInFile(uint64_t offset) const {
    int64_t line = line_;
    uint64_t start = lineStart_;
    if (offset < lineStart_ && line > 1) {
      --line;
      start = previousLineStart_;
    }
    const uint64_t column = offset > start ? offset - start : 0;
    return std::to_string(line) + ":" + std::to_string(column);
  }
  bool Fill() {
    if (done_) return false;
    try {
      end_ = file_.Read(buffer_.get(), kBlock);
    } catch (const Exception& error) {
      readFault_ = error.Message();
      end_ = 0;
    }
    pos_ = 0;
    done_ = end_ == 0;
    return !done_;
  }

  TextInput file_;
  std::unique_ptr<char[]> buffer_;
  size_t pos_ = 0, end_ = 0;
  bool done_ = false;
  JsonBounds bounds_;
  bool settled_ = false;  // the byte at pos_ is one to hand out
  uint64_t offset_ = 0;   // bytes of the file passed
  uint64_t handed_ = 0;   // of them handed out
  uint64_t passed_ = 0;   // and passed over
  int64_t line_ = 1;
  uint64_t lineStart_ = 0, previousLineStart_ = 0;  // offsets in the file
  std::string readFault_;
  std::string boundsFault_;
};

// An input iterator over JsonInput, as the parser takes its input; the default one is the end.
class JsonByte {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  JsonByte() = default;
  explicit JsonByte(JsonInput* input) : input_(input) {}
  char operator*() const { return input_->Byte(); }
  JsonByte& operator++() {
    input_->Advance();
    return *this;
  }
  JsonByte operator++(int) {
    JsonByte before = *this;
    input_->Advance();
    return before;
  }
  bool operator==(const JsonByte& other) const { return AtEnd() == other.AtEnd(); }
  bool operator!=(const JsonByte& other) const { return !(*this == other); }

 private:
  bool AtEnd() const { return !input_ || input_->AtEnd(); }
  JsonInput* input_ = nullptr;
};

// The parser's own description of a fault, without its prefix and position.
std::string FaultText(const std::string& what) {
  const size_t column = what.find(", column ");
  if (column != std::string::npos) {
    const size_t colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

// What the parsing thread and the source share.
struct GeoJsonSource::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<GeoJsonPoint>> batches;
  std::vector<std::vector<GeoJsonPoint>> spent;  // batches taken, for their buffers
  bool done = false;
  bool cancelled = false;
  std::string fault;

  // The parse's side: false when the source was closed.
  bool Hand(std::vector<GeoJsonPoint>& batch) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return cancelled || batches.size() < kMaxBatches; });
    if (cancelled) return false;
    batches.push_back(std::move(batch));
    batch.clear();
    if (!spent.empty()) {
      batch = std::move(spent.back());
      spent.pop_back();
      batch.clear();
    }
    changed.notify_all();
    return true;
  }
};

namespace {

// The parser's events into the handler, and its faults with their line and column.
class SaxAdapter {
 public:
  SaxAdapter(GeoJsonHandler& handler, JsonInput& input) : handler_(handler), input_(input) {}

  bool null() { return handler_.null(); }
  bool boolean(bool value) { return handler_.boolean(value); }
  bool number_integer(nlohmann::json::number_integer_t value) {
    return handler_.number_integer(value);
  }
  bool number_unsigned(nlohmann::json::number_unsigned_t value) {
    return handler_.number_unsigned(value);
  }
  bool number_float(nlohmann::json::number_float_t value, const std::string& text) {
    return handler_.number_float(value, text);
  }
  bool string(std::string& value) { return handler_.string(value); }
  bool binary(nlohmann::json::binary_t& value) { return handler_.binary(value); }
  bool start_object(std::size_t size) { return handler_.start_object(size); }
  bool key(std::string& name) { return handler_.key(name); }
  bool end_object() { return handler_.end_object(); }
  bool start_array(std::size_t size) { return handler_.start_array(size); }
  bool end_array() { return handler_.end_array(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::json::exception& error) {
    fault_ = input_.Where(position) + ": " + FaultText(error.what());
    return false;
  }

  // Where the parse is, for a fault found outside the parser.
  std::string Where() const { return input_.Where(input_.Read()) + ": "; }
  const std::string& Fault() const { return fault_; }

 private:
  GeoJsonHandler& handler_;
  JsonInput& input_;
  std::string fault_;
};

void Parse(const std::string& path, std::shared_ptr<GeoJsonSource::Shared> shared,
           std::unique_ptr<JsonInput> input) {
  std::vector<GeoJsonPoint> batch;
  batch.reserve(kBatch);
  bool open = true;
  int64_t valid = 0, invalid = 0;
  GeoJsonHandler handler([&](const GeoJsonPoint& point) {
    ++(point.valid ? valid : invalid);
    batch.push_back(point);
    if (batch.size() >= kBatch) open = shared->Hand(batch);
    return open;
  });
  SaxAdapter sax(handler, *input);
  std::string fault;
  try {
    nlohmann::json::sax_parse(JsonByte(input.get()), JsonByte(), &sax);
  } catch (const std::exception& error) {
    fault = sax.Where() + error.what();
  }
  if (!input->ReadFault().empty()) {
    fault = path + ": " + input->ReadFault();
  } else if (!input->BoundsFault().empty()) {
    fault = path + ":" + input->BoundsFault();
  } else if (!sax.Fault().empty()) {
    fault = path + ":" + sax.Fault();
  } else if (!handler.Problem().empty()) {
    fault = path + ":" + sax.Where() + handler.Problem();
  } else if (!fault.empty()) {
    fault = path + ":" + fault;
  }
  if (fault.empty() && valid == 0) {
    // Nothing to replay is said in what the file held.
    fault = path + ": no line to replay; " +
            (invalid > 0 ? std::to_string(invalid) + (invalid > 1 ? " positions" : " position") +
                               " out of range or not numbers"
                         : handler.Found());
  }
  if (open && !batch.empty()) open = shared->Hand(batch);
  try {
    input->Close();
  } catch (const Exception& error) {
    if (fault.empty()) fault = path + ": " + error.Message();
  }
  std::lock_guard lock(shared->mutex);
  shared->fault = fault;
  shared->done = true;
  shared->changed.notify_all();
}

}  // namespace

GeoJsonSource::GeoJsonSource(const std::string& path) : shared_(std::make_shared<Shared>()) {
  auto input = std::make_unique<JsonInput>(TextInput(path));
  thread_ = std::thread(Parse, path, shared_, std::move(input));
}

GeoJsonSource::~GeoJsonSource() {
  try {
    Close();
  } catch (...) {
  }
}

void GeoJsonSource::Close() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->cancelled = true;
    shared_->changed.notify_all();
  }
  thread_.join();
}

bool GeoJsonSource::TakeBatch() {
  std::unique_lock lock(shared_->mutex);
  shared_->changed.wait(lock, [&] { return !shared_->batches.empty() || shared_->done; });
  if (shared_->batches.empty()) {
    if (!ended_) fault_ = shared_->fault;
    ended_ = true;
    return false;
  }
  std::vector<GeoJsonPoint>& batch = shared_->batches.front();
  if (next_ == items_.size()) {
    // The items taken give their buffer back to the parse.
    items_.clear();
    next_ = 0;
    items_.swap(batch);
    shared_->spent.push_back(std::move(batch));
  } else {
    items_.insert(items_.end(), batch.begin(), batch.end());
  }
  shared_->batches.pop_front();
  shared_->changed.notify_all();
  return true;
}

bool GeoJsonSource::Ready() {
  while (next_ == items_.size()) {
    if (ended_ || !TakeBatch()) return false;
  }
  return true;
}

bool GeoJsonSource::AtEnd() { return !Ready() && fault_.empty(); }

SourceRead GeoJsonSource::Next(SourcePoint& point) {
  if (!Ready()) {
    if (fault_.empty()) return SourceRead::End;
    const std::string fault = std::move(fault_);
    fault_.clear();
    throw Exception(fault);
  }
  const GeoJsonPoint& item = items_[next_++];
  point.Renew();
  point.point = item.point;
  point.timeFromClock = false;
  point.wholeTimeFromClock = false;
  point.utcTime = true;
  point.speedKnots.reset();
  point.courseDegrees.reset();
  point.recordedSentences.clear();
  if (!item.valid) {
    ++skippedPoints_;
    return SourceRead::NoPoint;
  }
  if (item.point.time == kMissingField) hasTimes_ = false;
  return SourceRead::Point;
}

std::optional<TrackPoint> GeoJsonSource::PointAhead() {
  for (size_t ahead = 0; ahead < kMaxItemsAhead; ++ahead) {
    while (next_ + ahead >= items_.size()) {
      if (ended_ || !TakeBatch()) return std::nullopt;
    }
    if (items_[next_ + ahead].valid) return items_[next_ + ahead].point;
  }
  return std::nullopt;
}

bool LooksLikeGeoJson(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  const size_t start = head.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && head[start] == '{';
}
