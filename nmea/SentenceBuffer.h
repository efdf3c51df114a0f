#pragma once
// A sentence built on the stack and handed over in one piece: the many short fields of a
// receiver's cycle cost a capacity check each when appended to a string one by one.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "nmea/NmeaScan.h"

class SentenceBuffer {
 public:
  // Starts "$" + talker + name + "," (two letters of the talker, three of the name at most).
  SentenceBuffer(std::string_view talker, std::string_view name) {
    *end_++ = '$';
    end_ = std::copy_n(talker.data(), std::min<size_t>(talker.size(), 2), end_);
    end_ = std::copy_n(name.data(), std::min<size_t>(name.size(), 3), end_);
    *end_++ = ',';
  }

  void Put(char c) { *end_++ = c; }
  void Put(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
  void Put(const char* text, size_t length) { end_ = std::copy_n(text, length, end_); }
  // `value` (0 or more) in exactly `digits` digits, the higher ones dropped.
  void PutDigits(int value, int digits) {
    for (int d = digits - 1; d >= 0; --d, value /= 10)
      end_[d] = static_cast<char>('0' + value % 10);
    end_ += digits;
  }
  // `value` (0 to 99) in one digit below 10, in two above.
  void PutSmall(int value) { PutDigits(value, value < 10 ? 1 : 2); }

  // "*HH" after the body, and the whole sentence into `sentence`, replacing what it held.
  void FinishInto(std::string& sentence) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    const unsigned sum = NmeaChecksumOf(std::string_view(text_ + 1, end_));
    *end_++ = '*';
    *end_++ = kHexDigits[sum >> 4 & 15];
    *end_++ = kHexDigits[sum & 15];
    sentence.assign(text_, end_);
  }

 private:
  // Beyond the longest sentence of a cycle (GSV with four satellites, GSA with twelve PRNs).
  char text_[128];
  char* end_ = text_;
};
