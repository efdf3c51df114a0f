#pragma once
// A sentence written straight into its string, its length set once at the end: the many short
// fields of a receiver's cycle cost a capacity check each when appended one by one.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "nmea/FixedText.h"
#include "nmea/NmeaScan.h"
#include "nmea/UtcTime.h"

class SentenceBuffer {
 public:
  // Starts "$" + talker + name + "," (two letters of the talker, three of the name at most) in
  // `sentence`, replacing what it held. `room`: the length of the texts of no fixed bound the
  // sentence will carry (a position's fields); every other field counts in kRoom.
  SentenceBuffer(std::string& sentence, std::string_view talker, std::string_view name,
                 size_t room = 0)
      : sentence_(sentence) {
    sentence.resize(kRoom + room);
    begin_ = end_ = sentence.data();
    *end_++ = '$';
    end_ = std::copy_n(talker.data(), std::min<size_t>(talker.size(), 2), end_);
    end_ = std::copy_n(name.data(), std::min<size_t>(name.size(), 3), end_);
    *end_++ = ',';
  }
  SentenceBuffer(const SentenceBuffer&) = delete;
  SentenceBuffer& operator=(const SentenceBuffer&) = delete;

  void Put(char c) { *end_++ = c; }
  void Put(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
  // `value` (0 or more) in exactly `digits` digits, the higher ones dropped.
  void PutDigits(int value, int digits) {
    char* const at = end_;
    for (int d = digits - 1; d >= 0; --d, value /= 10) at[d] = static_cast<char>('0' + value % 10);
    end_ = at + digits;
  }
  // `value` (0 to 99) in one digit below 10, in two above.
  void PutSmall(int value) { PutDigits(value, value < 10 ? 1 : 2); }
  // AppendFixedText's text; at most kMaxNumberText characters with the decimals the sentences
  // use (four at most).
  void PutFixed(double value, int precision, int decimals) {
    char* const written = WriteCommonFixedText(end_, value, precision, decimals);
    if (written) {
      end_ = written;
      return;
    }
    std::string general;
    AppendGeneralFixedText(general, value, precision, decimals);
    Put(general);
  }
  // "hhmmss.ss" and "ddmmyy" as AppendUtcTimeText and AppendUtcDateText write them.
  void PutUtcTime(const UtcTime& utc) { end_ = WriteUtcTimeText(end_, utc); }
  void PutUtcDate(const UtcTime& utc) { end_ = WriteUtcDateText(end_, utc); }
  // What has been written from `from` on.
  std::string_view Written(size_t from) const {
    return {begin_ + from, static_cast<size_t>(end_ - begin_) - from};
  }
  size_t Length() const { return static_cast<size_t>(end_ - begin_); }
  void Drop(size_t from) { end_ = begin_ + from; }

  // "*HH" after the body, and the string cut to the sentence.
  void Finish() {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    const unsigned sum = NmeaChecksumOf(std::string_view(begin_ + 1, end_));
    *end_++ = '*';
    *end_++ = kHexDigits[sum >> 4 & 15];
    *end_++ = kHexDigits[sum & 15];
    sentence_.resize(static_cast<size_t>(end_ - begin_));
  }

 private:
  // A number text: sign, eighteen digits, a point and four decimals, or the scientific form.
  static constexpr size_t kMaxNumberText = 32;
  // The address, the checksum and every field of fixed bound in a cycle's longest sentence (GSV
  // with four satellites, GSA with twelve PRNs), and four number texts.
  static constexpr size_t kRoom = 96 + 4 * kMaxNumberText;

  std::string& sentence_;
  char* begin_;
  char* end_;
};
