#include "formats/JsonBounds.h"

#include <cstring>

namespace {

bool InNumber(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || byte == '-' || byte == '+' || byte == '.' || byte == 'e' ||
         byte == 'E';
}

bool IsHex(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') ||
         (byte >= 'A' && byte <= 'F');
}

}  // namespace

std::string JsonBounds::LongNumber() {
  return "a number longer than " + std::to_string(kLongestNumber) + " characters";
}

JsonBounds::Take JsonBounds::Failed(std::string why) {
  fault_ = std::move(why);
  return Take::Fault;
}

JsonBounds::Take JsonBounds::Next(unsigned char byte) {
  switch (state_) {
    case State::Outside:
      if (byte == '"') {
        state_ = State::InString;
        length_ = 0;
        continuations_ = 0;
        pairOpen_ = false;
        return Take::Hand;
      }
      if (!InNumber(byte)) {
        length_ = 0;
        return Take::Hand;
      }
      if (++length_ > kLongestNumber) {
        return Failed(LongNumber());
      }
      return Take::Hand;
    case State::Escape:
      state_ = byte == 'u' ? State::Hex : State::InString;
      hexLeft_ = 4;
      hex_ = 0;
      if (byte != 'u') pairOpen_ = false;
      ++length_;
      return Take::Hand;
    case State::Hex:
      hex_ = hex_ * 16 + (byte <= '9' ? byte - '0' : (byte | 0x20) - 'a' + 10);
      if (--hexLeft_ == 0) {
        state_ = State::InString;
        pairOpen_ = hex_ >= 0xD800 && hex_ <= 0xDBFF && !pairOpen_;
      }
      ++length_;
      return Take::Hand;
    case State::InString: {
      // A cut falls between characters, never inside an escape or a UTF-8 sequence.
      const bool continuation = byte >= 0x80 && byte <= 0xBF;
      if (byte != '\\') pairOpen_ = false;
      if (length_ >= kKeptStringBytes && !continuation && !pairOpen_) {
        // From a character's first byte on, the rest of the string is passed over.
        state_ = State::Passing;
        return Passed(byte);
      }
      if (byte == '"') state_ = State::Outside;
      if (byte == '\\') state_ = State::Escape;
      ++length_;
      return Take::Hand;
    }
    case State::Passing:
    case State::PassingEscape:
    case State::PassingHex:
      return Passed(byte);
  }
  return Take::Hand;
}

JsonBounds::Take JsonBounds::Passed(unsigned char byte) {
  if (state_ == State::PassingEscape) {
    if (byte == 'u') {
      state_ = State::PassingHex;
      hexLeft_ = 4;
      return Take::Skip;
    }
    if (std::strchr("\"\\/bfnrt", byte) == nullptr || byte == 0) {
      return Failed("a string with a character after a backslash that escapes nothing");
    }
    state_ = State::Passing;
    return Take::Skip;
  }
  if (state_ == State::PassingHex) {
    if (!IsHex(byte)) return Failed("a string with a \\u escape that is not four hex digits");
    if (--hexLeft_ == 0) state_ = State::Passing;
    return Take::Skip;
  }
  if (continuations_ > 0) {
    if (byte < low_ || byte > high_) return Failed("a string that is not UTF-8");
    --continuations_;
    low_ = 0x80;
    high_ = 0xBF;
    return Take::Skip;
  }
  if (byte == '"') {
    state_ = State::Outside;
    length_ = 0;
    return Take::Hand;
  }
  if (byte == '\\') {
    state_ = State::PassingEscape;
    return Take::Skip;
  }
  if (byte < 0x20) return Failed("a string with a control character that is not escaped");
  if (byte < 0x80) return Take::Skip;
  // The well-formed UTF-8 sequences (RFC 3629): the lead byte tells how many bytes follow and
  // the range of the first of them.
  low_ = 0x80;
  high_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    continuations_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    continuations_ = 2;
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED) high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    continuations_ = 3;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;
  } else {
    return Failed("a string that is not UTF-8");
  }
  return Take::Skip;
}
