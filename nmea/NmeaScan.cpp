#include "nmea/NmeaScan.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "track/DayNumber.h"
#include "track/PlainDecimal.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int TwoDigits(std::string_view text, size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool ParseCoordinate(std::string_view value, std::string_view hemisphere, size_t degreeDigits,
                     char positive, char negative, double limit, double& degrees) {
  // Degrees, then two digits of whole minutes: at most `degreeDigits` of degrees, leading zeros
  // optional; digits only before the point. One pass reads the digits: the minutes are the
  // last two whole digits and the fraction, as ParseNmeaNumber reads their text.
  static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  uint64_t whole = 0;
  for (; i < value.size() && IsDigit(value[i]); ++i)
    whole = whole * 10 + static_cast<uint64_t>(value[i] - '0');
  if (i < 3 || i > degreeDigits + 2 || (i < value.size() && value[i] != '.')) return false;
  double minutes = 0;
  const size_t fractionDigits = i < value.size() ? value.size() - i - 1 : 0;
  if (fractionDigits + 2 <= 15) {
    uint64_t mantissa = whole % 100;
    for (size_t k = i + 1; k < value.size(); ++k) {
      if (!IsDigit(value[k])) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(value[k] - '0');
    }
    minutes = static_cast<double>(mantissa) / kPowers[fractionDigits];
  } else if (!ParseNmeaNumber(value.substr(i - 2), minutes)) {
    return false;
  }
  if (minutes >= 60) return false;
  double result = static_cast<double>(whole / 100) + minutes / 60.0;
  if (result > limit || hemisphere.size() != 1) return false;
  if (hemisphere[0] == negative) {
    result = -result;
  } else if (hemisphere[0] != positive) {
    return false;
  }
  degrees = result;
  return true;
}

// Whether `given` is two hexadecimal digits (either case) that are `sum`.
bool ChecksumIs(std::string_view given, unsigned sum) {
  if (given.size() != 2) return false;
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  return Upper(given[0]) == kHexDigits[sum >> 4] && Upper(given[1]) == kHexDigits[sum & 15];
}

// The words are loaded as they lie in memory: the first byte is the lowest.
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kEachByte = 0x0101010101010101ULL;

// The high bit of each byte of `word` that is `byte`, and of no other: the low seven bits of a
// byte summed apart from its high bit carry into no other byte.
uint64_t BytesEqualTo(uint64_t word, unsigned char byte) {
  const uint64_t x = word ^ (kEachByte * byte);
  return ~(((x & kLowSeven) + kLowSeven) | x | kLowSeven);
}

// The high bit of each byte of `word` that is not printable ASCII (below ' ', above '~').
uint64_t UnprintableBytes(uint64_t word) {
  // A byte of seven bits below 0x20 does not reach the high bit when 0x60 is added.
  const uint64_t below = ~((word & kLowSeven) + kEachByte * 0x60) & kHighBits;
  return (word & kHighBits) | below | BytesEqualTo(word, 0x7F);
}

}  // namespace

unsigned NmeaChecksumOf(std::string_view body) {
  // Eight bytes at a time: the exclusive-or of all bytes does not depend on their grouping.
  uint64_t wide = 0;
  size_t i = 0;
  for (; i + 8 <= body.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, body.data() + i, 8);
    wide ^= word;
  }
  wide ^= wide >> 32;
  wide ^= wide >> 16;
  wide ^= wide >> 8;
  unsigned sum = static_cast<unsigned>(wide & 0xFF);
  for (; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  return sum;
}

bool ChecksumMatches(std::string_view given, std::string_view body) {
  return ChecksumIs(given, NmeaChecksumOf(body));
}

SentenceSplit SplitSentence(std::string_view line, NmeaSentence& sentence) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (line.size() < 2 || (line[0] != '$' && line[0] != '!')) return SentenceSplit::NotASentence;
  std::string_view body = line.substr(1);
  const size_t star = body.rfind('*');
  const std::string_view given =
      star == std::string_view::npos ? std::string_view() : body.substr(star + 1);
  if (star != std::string_view::npos) body = body.substr(0, star);
  // One pass over the body, a word at a time where it can: the checksum, the bytes that are not
  // printable ASCII (a line with them is a fragment of a sentence at best, cut by a binary
  // message of another protocol) and the commas, which split it into the address and the fields.
  const char* const data = body.data();
  const size_t size = body.size();
  uint64_t wide = 0, unprintable = 0;
  unsigned sum = 0;
  bool addressSeen = false;
  size_t start = 0;
  int count = 0;
  const auto comma = [&](size_t at) {
    if (!addressSeen) {
      sentence.address = std::string_view(data, at);
      addressSeen = true;
    } else if (count < kMaxNmeaFields) {
      sentence.fields[count++] = std::string_view(data + start, at - start);
    }
    start = at + 1;
  };
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    wide ^= word;
    unprintable |= UnprintableBytes(word);
    for (uint64_t commas = BytesEqualTo(word, ','); commas; commas &= commas - 1)
      comma(i + static_cast<size_t>(std::countr_zero(commas)) / 8);
  }
  for (; i < size; ++i) {
    const char c = data[i];
    sum ^= static_cast<unsigned char>(c);
    if (c < ' ' || c > '~') unprintable = 1;
    if (c == ',') comma(i);
  }
  for (const char c : given)
    if (c < ' ' || c > '~') unprintable = 1;
  if (unprintable) return SentenceSplit::NotASentence;
  if (star != std::string_view::npos) {
    wide ^= wide >> 32;
    wide ^= wide >> 16;
    wide ^= wide >> 8;
    sum ^= static_cast<unsigned>(wide & 0xFF);
    if (!ChecksumIs(given, sum)) return SentenceSplit::BadChecksum;
  }
  if (!addressSeen) {
    sentence.address = body;
  } else if (count < kMaxNmeaFields) {
    sentence.fields[count++] = body.substr(start);
  }
  sentence.fieldCount = count;
  if (sentence.address.empty()) return SentenceSplit::NotASentence;
  for (char c : sentence.address)
    if (!IsDigit(c) && !(c >= 'A' && c <= 'Z')) return SentenceSplit::NotASentence;
  return SentenceSplit::Ok;
}

bool ParseTimeOfDay(std::string_view field, int32_t& millisecond) {
  if (field.size() < 6) return false;
  for (size_t i = 0; i < 6; ++i)
    if (!IsDigit(field[i])) return false;
  const int hour = TwoDigits(field, 0), minute = TwoDigits(field, 2), second = TwoDigits(field, 4);
  if (hour > 23 || minute > 59 || second > 59) return false;
  int fraction = 0;
  if (field.size() > 6) {
    if (field[6] != '.') return false;
    int scale = 100;
    for (size_t i = 7; i < field.size(); ++i) {
      if (!IsDigit(field[i])) return false;
      fraction += (field[i] - '0') * scale;  // digits past the millisecond add nothing
      scale /= 10;
    }
  }
  millisecond = ((hour * 60 + minute) * 60 + second) * 1000 + fraction;
  return true;
}

bool ParseShortDate(std::string_view field, int32_t& dayNumber) {
  if (field.size() != 6) return false;
  for (char c : field)
    if (!IsDigit(c)) return false;
  const int day = TwoDigits(field, 0), month = TwoDigits(field, 2), year = TwoDigits(field, 4);
  const int fullYear = year >= 80 ? 1900 + year : 2000 + year;
  if (!IsValidDate(fullYear, month, day)) return false;
  dayNumber = EncodeDate(fullYear, month, day);
  return true;
}

bool ParseLatitude(std::string_view value, std::string_view hemisphere, double& degrees) {
  return ParseCoordinate(value, hemisphere, 2, 'N', 'S', 90, degrees);
}

bool ParseLongitude(std::string_view value, std::string_view hemisphere, double& degrees) {
  return ParseCoordinate(value, hemisphere, 3, 'E', 'W', 180, degrees);
}

bool ParseNmeaNumber(std::string_view field, double& value) {
  if (field.empty()) return false;
  const char* first = field.data();
  const char* last = first + field.size();
  if (*first == '+') ++first;
  // Digits and one point only: no exponents, no "inf" or "nan".
  switch (ReadPlainDecimal(std::string_view(first, static_cast<size_t>(last - first)), value)) {
    case PlainDecimal::Read:
      return true;
    case PlainDecimal::Other:
      return false;
    case PlainDecimal::Long:
      break;
  }
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && std::isfinite(value);
}

bool ParseWholeNumber(std::string_view field, int32_t& value) {
  if (field.empty()) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size();
}
