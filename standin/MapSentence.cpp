#include "standin/MapSentence.h"

#include <charconv>
#include <cmath>

#include "nmea/NmeaScan.h"

namespace {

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
  const size_t star = sentence.rfind('*');
  return !sentence.empty() && sentence.front() == '$' && star != std::string_view::npos &&
         sentence.size() == star + 3 &&
         ChecksumMatches(sentence.substr(star + 1), sentence.substr(1, star - 1));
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
  NmeaSentence s;
  if (!read.checksumOk || SplitSentence(sentence, s) != SentenceSplit::Ok) return read;
  // The texts as sent: a moving map reads its coordinates its own way.
  std::string_view time, latitude, north, longitude, east, speed, course, date;
  if (s.address == "GPRMC" && s.fieldCount >= 8) {
    NmeaScan<"s_sssssss">(s, &time, &latitude, &north, &longitude, &east, &speed, &course, &date);
    auto latitudeDegrees = ReadCoordinate(latitude, north, 'N', 'S');
    auto longitudeDegrees = ReadCoordinate(longitude, east, 'E', 'W');
    if (latitudeDegrees && longitudeDegrees) {
      read.position = MapPosition{*latitudeDegrees, *longitudeDegrees};
      read.speedText = speed;
      read.courseText = course;
      read.utcText = ReadUtcText(time, date);
    }
  } else if (s.address == "GPGGA" && s.fieldCount >= 9) {
    std::string_view altitude;
    NmeaScan<"________s">(s, &altitude);
    read.altitudeText = std::string(altitude);
  }
  return read;
}
