/*
 * Turns one received sentence into a MapSentence and keeps nothing between calls. ReadMapSentence
 * tests the checksum first, and only then splits the body at its commas and hands the position,
 * time and date fields to their readers. Those readers give nothing for a field they cannot read
 * whole, so a bad field leaves an optional member empty instead of half filled.
 */
#include "standin/MapSentence.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Empty fields are kept, so a field's index does not shift when an earlier one is blank: "A,,B"
// gives "A", "" and "B". Even an empty body gives one field, which makes fields[0] valid. The
// views point into the caller's text.
std::vector<std::string_view> SplitFields(std::string_view body) {
  std::vector<std::string_view> fields;
  for (;;) {
    size_t comma = body.find(',');
    fields.push_back(body.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    body.remove_prefix(comma + 1);
  }
}

// True for empty text too, so callers check lengths themselves.
bool AllDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The caller must already know that both characters exist and are digits.
int TwoDigits(std::string_view text, size_t at) {
  return (text[at] - '0') * 10 + text[at + 1] - '0';
}

}  // namespace

bool ChecksumHolds(std::string_view sentence) {
  size_t star = sentence.rfind('*');
  // Exactly two characters may follow the star, so a sentence still carrying its line ending
  // fails.
  if (sentence.empty() || sentence.front() != '$' || star == std::string_view::npos ||
      sentence.size() != star + 3) {
    return false;
  }
  unsigned expected = 0;
  const char* end = sentence.data() + sentence.size();
  auto [stop, error] = std::from_chars(sentence.data() + star + 1, end, expected, 16);
  // Parsing stops at the first character that is not a hex digit, so "4G" is caught by the stop
  // position, not by an error.
  if (error != std::errc() || stop != end) return false;
  unsigned sum = 0;
  for (char c : sentence.substr(1, star - 1)) sum ^= static_cast<unsigned char>(c);
  return sum == expected;
}

std::optional<double> ReadCoordinate(std::string_view field, std::string_view letter, char positive,
                                     char negative) {
  if (letter.size() != 1 || (letter[0] != positive && letter[0] != negative)) return std::nullopt;
  double value = 0;
  auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
  // The fixed format leaves an exponent unread, which the end test catches; "inf" and "nan" do
  // parse and need isfinite.
  if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
      !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  // Degrees are all digits but the two whole-minute digits; minutes of 60.0000 simply add up.
  double degrees = std::floor(value / 100);
  // For example, 4807.038 gives 48 degrees and 7.038 minutes, so 48.1173.
  double result = degrees + (value - degrees * 100) / 60;
  return letter[0] == negative ? -result : result;
}

std::optional<std::string> ReadUtcText(std::string_view time, std::string_view date) {
  if (date.size() != 6 || !AllDigits(date) || time.size() < 6 || !AllDigits(time.substr(0, 6))) {
    return std::nullopt;
  }
  const std::string_view fraction = time.substr(6);
  if (!fraction.empty() && (fraction[0] != '.' || !AllDigits(fraction.substr(1)))) {
    return std::nullopt;
  }
  const int day = TwoDigits(date, 0), month = TwoDigits(date, 2), year = TwoDigits(date, 4);
  if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
  // A second of 60 is let through for leap seconds.
  if (TwoDigits(time, 0) > 23 || TwoDigits(time, 2) > 59 || TwoDigits(time, 4) > 60) {
    return std::nullopt;
  }
  std::string text = std::to_string(year < 80 ? 2000 + year : 1900 + year);
  text += '-';
  text += date.substr(2, 2);
  text += '-';
  text += date.substr(0, 2);
  text += ' ';
  text += time.substr(0, 2);
  text += ':';
  text += time.substr(2, 2);
  text += ':';
  text += time.substr(4);
  return text;
}

MapSentence ReadMapSentence(std::string_view sentence) {
  MapSentence read;
  read.checksumOk = ChecksumHolds(sentence);
  if (!read.checksumOk) return read;
  // Drops the "$" and the three characters from the star on; a sentence that passed the checksum
  // has at least these four.
  std::vector<std::string_view> fields = SplitFields(sentence.substr(1, sentence.size() - 4));
  if (fields[0] == "GPRMC" && fields.size() >= 9) {
    auto latitude = ReadCoordinate(fields[3], fields[4], 'N', 'S');
    auto longitude = ReadCoordinate(fields[5], fields[6], 'E', 'W');
    if (latitude && longitude) {
      read.position = MapPosition{*latitude, *longitude};
      read.speedText = fields[7];
      read.courseText = fields[8];
      if (fields.size() >= 10) read.utcText = ReadUtcText(fields[1], fields[9]);
    }
  } else if (fields[0] == "GPGGA" && fields.size() >= 10) {
    read.altitudeText = std::string(fields[9]);
  }
  return read;
}
