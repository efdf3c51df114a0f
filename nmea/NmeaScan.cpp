#include "nmea/NmeaScan.h"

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
  // optional; digits only before the point.
  const size_t point = value.find('.');
  const size_t whole = point == std::string_view::npos ? value.size() : point;
  if (whole < 3 || whole > degreeDigits + 2) return false;
  for (size_t i = 0; i < whole; ++i)
    if (!IsDigit(value[i])) return false;
  int wholeDegrees = 0;
  for (size_t i = 0; i + 2 < whole; ++i) wholeDegrees = wholeDegrees * 10 + (value[i] - '0');
  double minutes = 0;
  if (!ParseNmeaNumber(value.substr(whole - 2), minutes) || minutes >= 60) return false;
  double result = wholeDegrees + minutes / 60.0;
  if (result > limit || hemisphere.size() != 1) return false;
  if (hemisphere[0] == negative) {
    result = -result;
  } else if (hemisphere[0] != positive) {
    return false;
  }
  degrees = result;
  return true;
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
  if (given.size() != 2) return false;
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const unsigned sum = NmeaChecksumOf(body);
  return Upper(given[0]) == kHexDigits[sum >> 4] && Upper(given[1]) == kHexDigits[sum & 15];
}

SentenceSplit SplitSentence(std::string_view line, NmeaSentence& sentence) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (line.size() < 2 || (line[0] != '$' && line[0] != '!')) return SentenceSplit::NotASentence;
  std::string_view body = line.substr(1);
  // A sentence is printable ASCII: a line with other bytes is a fragment of one at best, cut by
  // a binary message of another protocol.
  for (const char c : body)
    if (c < ' ' || c > '~') return SentenceSplit::NotASentence;
  const size_t star = body.rfind('*');
  if (star != std::string_view::npos) {
    const std::string_view given = body.substr(star + 1);
    body = body.substr(0, star);
    if (!ChecksumMatches(given, body)) return SentenceSplit::BadChecksum;
  }
  // One pass over the body: the address up to the first comma, then the fields.
  const char* p = body.data();
  const char* const end = p + body.size();
  const char* start = p;
  while (p < end && *p != ',') ++p;
  sentence.address = std::string_view(start, p - start);
  if (sentence.address.empty()) return SentenceSplit::NotASentence;
  for (char c : sentence.address)
    if (!IsDigit(c) && !(c >= 'A' && c <= 'Z')) return SentenceSplit::NotASentence;
  sentence.fieldCount = 0;
  while (p < end && sentence.fieldCount < kMaxNmeaFields) {
    start = ++p;  // past the comma
    while (p < end && *p != ',') ++p;
    sentence.fields[sentence.fieldCount++] = std::string_view(start, p - start);
  }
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
