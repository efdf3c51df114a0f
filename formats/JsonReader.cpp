#include "formats/JsonReader.h"

#include <algorithm>
#include <charconv>

#include "formats/GeoJsonHandler.h"
#include "platform/Exceptions.h"

namespace {

constexpr size_t kBlock = 64 * 1024;
// The bytes kept for a fault's words beyond which they are let go: only a run of literals and
// punctuation without a string or number grows so long.
constexpr size_t kKeptLimit = 1 << 20;
// A string this long is read on byte by byte through JsonBounds, which cuts it.
constexpr size_t kLongFrom = JsonBounds::kKeptStringBytes - 16;
// A number and the byte after it within this many bytes of the block is read in place.
constexpr size_t kShortNumber = 64;
const std::string kNoText;

bool InNumber(int byte) {
  return (byte >= '0' && byte <= '9') || byte == '-' || byte == '+' || byte == '.' || byte == 'e' ||
         byte == 'E';
}

bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

int HexValue(int byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Whether a number from_chars found beyond a double's range is too large (else too small): its
// first significant digit's power of ten, from the mantissa's digits and the exponent.
bool Overflows(const char* first, const char* last) {
  int64_t power = 0;
  bool seen = false, point = false;
  const char* at = first;
  for (; at != last && *at != 'e' && *at != 'E'; ++at) {
    if (*at == '.') {
      point = true;
    } else if (IsDigit(*at)) {
      if (!seen && *at != '0') seen = true;
      if (seen && !point) ++power;
      if (!seen && point) --power;
    }
  }
  int64_t exponent = 0;
  bool negative = false;
  if (at != last) {
    for (++at; at != last; ++at) {
      if (*at == '-') negative = true;
      if (IsDigit(*at) && exponent < 1000000000) exponent = exponent * 10 + (*at - '0');
    }
  }
  return power + (negative ? -exponent : exponent) > 0;
}

}  // namespace

// The checks nlohmann-json makes of a string's bytes, and their text: UTF-8 (RFC 3629), no
// control characters, the escapes of JSON, a high surrogate's escape followed by a low one's.
class JsonReader::StringDecoder {
 public:
  bool Plain() const { return state_ == State::Plain; }

  Step Take(unsigned char byte, std::string& out) {
    switch (state_) {
      case State::Plain:
        if (byte == '"') return Step::Done;
        if (byte == '\\') {
          state_ = State::Escape;
          return Step::More;
        }
        if (byte < 0x20) return Step::Fault;
        out += static_cast<char>(byte);
        if (byte < 0x80) return Step::More;
        low_ = 0x80;
        high_ = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
          left_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
          left_ = 2;
          if (byte == 0xE0) low_ = 0xA0;
          if (byte == 0xED) high_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
          left_ = 3;
          if (byte == 0xF0) low_ = 0x90;
          if (byte == 0xF4) high_ = 0x8F;
        } else {
          return Step::Fault;
        }
        state_ = State::Utf8;
        return Step::More;
      case State::Utf8:
        if (byte < low_ || byte > high_) return Step::Fault;
        out += static_cast<char>(byte);
        low_ = 0x80;
        high_ = 0xBF;
        if (--left_ == 0) state_ = State::Plain;
        return Step::More;
      case State::Escape:
        state_ = State::Plain;
        switch (byte) {
          case '"':
          case '\\':
          case '/':
            out += static_cast<char>(byte);
            return Step::More;
          case 'b':
            out += '\b';
            return Step::More;
          case 'f':
            out += '\f';
            return Step::More;
          case 'n':
            out += '\n';
            return Step::More;
          case 'r':
            out += '\r';
            return Step::More;
          case 't':
            out += '\t';
            return Step::More;
          case 'u':
            state_ = State::Hex;
            left_ = 4;
            code_ = 0;
            return Step::More;
          default:
            return Step::Fault;
        }
      case State::Hex:
      case State::LowHex: {
        const int digit = HexValue(byte);
        if (digit < 0) return Step::Fault;
        code_ = code_ * 16 + static_cast<unsigned>(digit);
        if (--left_ > 0) return Step::More;
        if (state_ == State::LowHex) {
          if (code_ < 0xDC00 || code_ > 0xDFFF) return Step::Fault;
          AppendUtf8(out, 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (code_ - 0xDC00));
          state_ = State::Plain;
        } else if (code_ >= 0xD800 && code_ <= 0xDBFF) {
          high_surrogate_ = code_;
          state_ = State::Backslash;
        } else if (code_ >= 0xDC00 && code_ <= 0xDFFF) {
          return Step::Fault;
        } else {
          AppendUtf8(out, code_);
          state_ = State::Plain;
        }
        return Step::More;
      }
      case State::Backslash:
        if (byte != '\\') return Step::Fault;
        state_ = State::U;
        return Step::More;
      case State::U:
        if (byte != 'u') return Step::Fault;
        state_ = State::LowHex;
        left_ = 4;
        code_ = 0;
        return Step::More;
    }
    return Step::Fault;
  }

 private:
  enum class State { Plain, Utf8, Escape, Hex, Backslash, U, LowHex };
  State state_ = State::Plain;
  int left_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;
  unsigned code_ = 0, high_surrogate_ = 0;
};

JsonReader::JsonReader(TextInput file, GeoJsonHandler& handler)
    : file_(std::move(file)), handler_(handler), buffer_(new char[kBlock]) {}

bool JsonReader::Fill() {
  if (ended_) return false;
  const uint64_t blockEnd = blockStart_ + end_;
  if (lastStart_ < blockEnd) Keep(std::max(lastStart_, blockStart_), blockEnd);
  if (kept_.size() > kKeptLimit) {
    // A fault's words then quote from here on (or from the literal being read): the place and
    // the rest of the words stay.
    const uint64_t anchor = literalStart_ ? *literalStart_ : blockEnd;
    lastStart_ = anchor;
    anchored_ = true;
    lastOpen_ = open_;
    lastState_ = state_;
    lastLines_ = lines_;
    kept_.assign(buffer_.get() + (anchor - blockStart_), blockEnd - anchor);
  }
  blockStart_ = blockEnd;
  pos_ = 0;
  try {
    end_ = file_.Read(buffer_.get(), kBlock);
  } catch (const Exception& error) {
    readFault_ = error.Message();
    end_ = 0;
  }
  ended_ = end_ == 0;
  return !ended_;
}

void JsonReader::Keep(uint64_t from, uint64_t to) {
  const auto take = [&](uint64_t a, uint64_t b) {
    if (a < b) kept_.append(buffer_.get() + (a - blockStart_), b - a);
  };
  if (passBegin_ == passEnd_ && !passing_) return take(from, to);
  const uint64_t passEnd = passing_ ? UINT64_MAX : passEnd_;
  take(from, std::min(to, passBegin_));
  take(std::max(from, passEnd), to);
}

void JsonReader::NewLine(uint64_t offset, Lines& lines) const {
  ++lines.line;
  lines.previousStart = lines.start;
  lines.start = offset + 1;
}

std::string JsonReader::WhereAt(uint64_t count, const Lines& lines) {
  int64_t line = lines.line;
  uint64_t start = lines.start;
  if (count < lines.start && line > 1) {
    --line;
    start = lines.previousStart;
  }
  const uint64_t column = count > start ? count - start : 0;
  return std::to_string(line) + ":" + std::to_string(column);
}

std::string JsonReader::Where() const {
  if (!stopWhere_.empty()) return stopWhere_;
  return WhereAt(Offset(), lines_) + ": ";
}

int JsonReader::SkipBlanks() {
  for (;;) {
    if (pos_ == end_ && !Fill()) return -1;
    const char byte = buffer_[pos_];
    if (byte == ' ' || byte == '\t' || byte == '\r') {
      ++pos_;
      run_ = 0;
    } else if (byte == '\n') {
      NewLine(Offset(), lines_);
      ++pos_;
      run_ = 0;
    } else {
      return static_cast<unsigned char>(byte);
    }
  }
}

void JsonReader::BeginToken() {
  lastStart_ = Offset();
  anchored_ = false;
  lastOpen_ = open_;
  lastState_ = state_;
  lastLines_ = lines_;
  kept_.clear();
  passing_ = false;
  passBegin_ = passEnd_ = 0;
}

bool JsonReader::Stopped(uint64_t count, const Lines& lines) {
  stopWhere_ = WhereAt(count, lines) + ": ";
  return false;
}

bool JsonReader::BoundsFailed(uint64_t offset) {
  boundsFault_ = WhereAt(offset + 1, lines_) + ": " + bounds_.Fault();
  return false;
}

bool JsonReader::Fail(uint64_t end) {
  std::string bytes = kept_;
  const uint64_t blockEnd = blockStart_ + end_;
  const uint64_t from = std::max(lastStart_, blockStart_);
  if (from < blockEnd) {
    const std::string before = std::move(kept_);
    kept_.clear();
    Keep(from, std::min(end, blockEnd));
    bytes += kept_;
    kept_ = before;
  }
  const uint64_t passed = passBegin_ == passEnd_ && !passing_
                              ? 0
                              : (passing_ ? std::max(end, blockEnd) : passEnd_) - passBegin_;
  const uint64_t cut = passBegin_ - lastStart_;  // the bytes handed before those passed over
  const std::optional<JsonFault> fault = NlohmannFault(lastOpen_, lastState_, bytes, !anchored_);
  if (!fault) {
    syntaxFault_ = WhereAt(end, lines_) + ": syntax error";
    return false;
  }
  const bool pastCut =
      passed > 0 && (fault->advanced > cut || (fault->sawEnd && fault->advanced == cut));
  const auto inFile = [&](uint64_t count) {
    return lastStart_ + count + (pastCut && count >= cut ? passed : 0);
  };
  Lines lines = lastLines_;
  for (uint64_t i = 0; i < fault->advanced && i < bytes.size(); ++i) {
    if (bytes[i] == '\n') NewLine(inFile(i), lines);
  }
  syntaxFault_ =
      WhereAt(lastStart_ + fault->position + (pastCut ? passed : 0), lines) + ": " + fault->what;
  return false;
}

void JsonReader::Read() {
  // A byte-order mark, as the parser takes it.
  if (Peek() == 0xEF) {
    ++pos_;
    for (const int mark : {0xBB, 0xBF}) {
      const int byte = Peek();
      if (byte != mark) return static_cast<void>(Fail(Offset() + (byte < 0 ? 0 : 1)));
      ++pos_;
    }
  }
  for (;;) {
    const int byte = SkipBlanks();
    bool going = true;
    switch (state_) {
      case JsonState::TopValue:
      case JsonState::ArrayNext:
      case JsonState::ObjectValue:
        going = Value(byte);
        break;
      case JsonState::ArrayFirst:
        going = byte == ']' ? Close('[') : Value(byte);
        break;
      case JsonState::ObjectFirst:
      case JsonState::ObjectNext:
        if (byte == '"') {
          if (!ReadString()) return;
          state_ = JsonState::Colon;
          going = handler_.key(text_) || Stopped(Offset(), lines_);
        } else {
          going = byte == '}' && state_ == JsonState::ObjectFirst ? Close('{') : Unexpected(byte);
        }
        break;
      case JsonState::Colon:
        if (byte == ':') {
          ++pos_;
          run_ = 0;
          state_ = JsonState::ObjectValue;
        } else {
          going = Unexpected(byte);
        }
        break;
      case JsonState::After:
        going = AfterValue();
        break;
      case JsonState::End:
        if (byte <= 0) return;
        going = Unexpected(byte);
        break;
    }
    if (!going) return;
  }
}

bool JsonReader::AfterValue() {
  const int byte = Peek();
  const char kind = open_.back();
  if (byte == ',') {
    ++pos_;
    run_ = 0;
    state_ = kind == '[' ? JsonState::ArrayNext : JsonState::ObjectNext;
    return true;
  }
  if (byte == (kind == '[' ? ']' : '}')) return Close(kind);
  return Unexpected(byte);
}

bool JsonReader::Open(char kind) {
  ++pos_;
  run_ = 0;
  open_ += kind;
  state_ = kind == '[' ? JsonState::ArrayFirst : JsonState::ObjectFirst;
  const bool going = kind == '[' ? handler_.start_array(0) : handler_.start_object(0);
  return going || Stopped(Offset(), lines_);
}

bool JsonReader::Close(char kind) {
  ++pos_;
  run_ = 0;
  open_.pop_back();
  state_ = open_.empty() ? JsonState::End : JsonState::After;
  const bool going = kind == '[' ? handler_.end_array() : handler_.end_object();
  return going || Stopped(Offset(), lines_);
}

bool JsonReader::Value(int byte) {
  switch (byte) {
    case '{':
    case '[':
      return Open(static_cast<char>(byte));
    case '"':
      if (!ReadString()) return false;
      state_ = open_.empty() ? JsonState::End : JsonState::After;
      return handler_.string(text_) || Stopped(Offset(), lines_);
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      double value = 0;
      if (!ReadNumber(value)) return false;
      state_ = open_.empty() ? JsonState::End : JsonState::After;
      if (handler_.number_float(value, kNoText)) return true;
      // The parser had taken the byte after the number.
      Lines lines = lines_;
      const int next = Peek();
      if (next == '\n') NewLine(Offset(), lines);
      return Stopped(Offset() + (next < 0 ? 0 : 1), lines);
    }
    case 't':
    case 'f':
    case 'n': {
      if (!ReadLiteral(byte)) return false;
      state_ = open_.empty() ? JsonState::End : JsonState::After;
      const bool going = byte == 'n' ? handler_.null() : handler_.boolean(byte == 't');
      return going || Stopped(Offset(), lines_);
    }
    default:
      return Unexpected(byte);
  }
}

bool JsonReader::Unexpected(int byte) {
  switch (byte) {
    case -1:
      return Fail(Offset());
    case '"':
      return ReadString() && Fail(Offset());
    case 't':
    case 'f':
    case 'n':
      return ReadLiteral(byte) && Fail(Offset());
    default:
      if (byte == '-' || IsDigit(byte)) {
        double value = 0;
        if (!ReadNumber(value)) return false;
        return Fail(Offset() + (Peek() < 0 ? 0 : 1));
      }
      return Fail(Offset() + 1);
  }
}

bool JsonReader::ReadLiteral(int first) {
  const char* literal = first == 't' ? "true" : first == 'f' ? "false" : "null";
  literalStart_ = Offset();
  ++pos_;
  for (const char* at = literal + 1; *at; ++at) {
    const int byte = Peek();
    if (byte != static_cast<unsigned char>(*at)) {
      literalStart_.reset();
      return Fail(Offset() + (byte < 0 ? 0 : 1));
    }
    ++pos_;
  }
  literalStart_.reset();
  run_ = first == 'n' ? 0 : 1;  // the 'e' of true and false
  return true;
}

bool JsonReader::ReadNumber(double& value) {
  BeginToken();
  if (run_ == 0 && end_ - pos_ > kShortNumber) return ReadShortNumber(value) || ReadNumberOn(value);
  return ReadNumberOn(value);
}

bool JsonReader::ReadShortNumber(double& value) {
  // A well-formed number of fewer than kShortNumber bytes, read in place; anything else is left
  // to ReadNumberOn.
  const char* const first = buffer_.get() + pos_;
  const char* const stop = first + kShortNumber;
  const char* at = first;
  const auto digits = [&] {
    const char* start = at;
    while (at < stop && IsDigit(*at)) ++at;
    return at > start && at < stop;
  };
  bool integer = true;
  if (*at == '-') ++at;
  if (*at == '0') {
    ++at;
  } else if (!digits()) {
    return false;
  }
  if (*at == '.') {
    integer = false;
    ++at;
    if (!digits()) return false;
  }
  if (*at == 'e' || *at == 'E') {
    integer = false;
    ++at;
    if (*at == '+' || *at == '-') ++at;
    if (!digits()) return false;
  }
  if (at >= stop) return false;
  const auto [end, error] = std::from_chars(first, at, value);
  if (error != std::errc()) return false;
  if (integer && value == 0) value = 0.0;
  run_ = static_cast<uint64_t>(at - first);
  pos_ += run_;
  return true;
}

bool JsonReader::ReadNumberOn(double& value) {
  // The states of nlohmann-json's number scanner.
  enum class State { Start, Minus, Zero, Digits, Point, Fraction, E, Sign, Exponent };
  State state = State::Start;
  uint64_t run = run_;
  size_t size = 0;
  bool integer = true;
  for (;;) {
    const int byte = Peek();
    if (InNumber(byte) && run + 1 > JsonBounds::kLongestNumber) {
      boundsFault_ = WhereAt(Offset() + 1, lines_) + ": " + JsonBounds::LongNumber();
      return false;
    }
    State next = State::Start;  // Start: the number ends before this byte
    bool fault = false;
    switch (state) {
      case State::Start:
        next = byte == '-' ? State::Minus : byte == '0' ? State::Zero : State::Digits;
        break;
      case State::Minus:
        if (byte == '0') {
          next = State::Zero;
        } else if (IsDigit(byte)) {
          next = State::Digits;
        } else {
          fault = true;
        }
        break;
      case State::Zero:
      case State::Digits:
        if (IsDigit(byte) && state == State::Digits) {
          next = State::Digits;
        } else if (byte == '.') {
          next = State::Point;
        } else if (byte == 'e' || byte == 'E') {
          next = State::E;
        }
        break;
      case State::Point:
        if (IsDigit(byte)) {
          next = State::Fraction;
        } else {
          fault = true;
        }
        break;
      case State::Fraction:
        if (IsDigit(byte)) {
          next = State::Fraction;
        } else if (byte == 'e' || byte == 'E') {
          next = State::E;
        }
        break;
      case State::E:
        if (byte == '+' || byte == '-') {
          next = State::Sign;
        } else if (IsDigit(byte)) {
          next = State::Exponent;
        } else {
          fault = true;
        }
        break;
      case State::Sign:
        if (IsDigit(byte)) {
          next = State::Exponent;
        } else {
          fault = true;
        }
        break;
      case State::Exponent:
        if (IsDigit(byte)) next = State::Exponent;
        break;
    }
    if (fault) return Fail(Offset() + (byte < 0 ? 0 : 1));
    if (next == State::Start) break;
    if (next == State::Point || next == State::E) integer = false;
    number_[size++] = static_cast<char>(byte);
    ++run;
    ++pos_;
    state = next;
  }
  run_ = run;
  const auto [stop, error] = std::from_chars(number_, number_ + size, value);
  if (error == std::errc::result_out_of_range) {
    if (Overflows(number_, number_ + size)) return Fail(Offset() + (Peek() < 0 ? 0 : 1));
    value = number_[0] == '-' ? -0.0 : 0.0;
  }
  // The parser reads an integer as one, whose zero has no sign.
  if (integer && value == 0) value = 0.0;
  return true;
}

bool JsonReader::ReadString() {
  BeginToken();
  ++pos_;
  text_.clear();
  StringDecoder decoder;
  size_t length = 0;  // bytes after the opening quote
  for (;;) {
    if (pos_ == end_ && !Fill()) return Fail(Offset());
    if (decoder.Plain()) {
      if (length >= kLongFrom) return ReadLongString(decoder, length);
      const size_t start = pos_;
      const size_t stop = std::min(end_, pos_ + (kLongFrom - length));
      while (pos_ < stop) {
        const unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
        if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') break;
        ++pos_;
      }
      text_.append(buffer_.get() + start, pos_ - start);
      length += pos_ - start;
      if (pos_ == stop) continue;
    }
    const unsigned char byte = static_cast<unsigned char>(buffer_[pos_++]);
    ++length;
    switch (decoder.Take(byte, text_)) {
      case Step::More:
        break;
      case Step::Done:
        run_ = length;  // JsonBounds counts on from a string's bytes
        return true;
      case Step::Fault:
        return Fail(Offset());
    }
  }
}

bool JsonReader::ReadLongString(StringDecoder& decoder, size_t length) {
  bounds_.ResumeString(length);
  bool cut = false;
  for (;;) {
    if (pos_ == end_ && !Fill()) return Fail(Offset());
    const unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    switch (bounds_.Next(byte)) {
      case JsonBounds::Take::Fault:
        return BoundsFailed(Offset());
      case JsonBounds::Take::Skip:
        if (!passing_) {
          passing_ = true;
          cut = true;
          passBegin_ = Offset();
        }
        ++pos_;
        continue;
      case JsonBounds::Take::Hand:
        break;
    }
    if (passing_) {
      passing_ = false;
      passEnd_ = Offset();
    }
    ++pos_;
    ++length;
    switch (decoder.Take(byte, text_)) {
      case Step::More:
        break;
      case Step::Done:
        run_ = cut ? 0 : length;
        return true;
      case Step::Fault:
        return Fail(Offset());
    }
  }
}
