#pragma once
// The pieces of an NMEA 0183 sentence as a log holds it: its checksum, address and fields, and
// the field texts of times, dates, positions and numbers. Nothing is allocated.
#include <array>
#include <cstdint>
#include <string_view>

// A sentence split at its commas: "$" or "!", the address ("GPRMC"), then the fields up to the
// checksum. Fields beyond kMaxNmeaFields are not kept (no sentence read here has that many).
inline constexpr int kMaxNmeaFields = 40;
struct NmeaSentence {
  std::string_view address;
  std::array<std::string_view, kMaxNmeaFields> fields;
  int fieldCount = 0;

  // The field at `index`, or the empty text when the sentence has fewer.
  std::string_view Field(int index) const { return index < fieldCount ? fields[index] : ""; }
  // The sentence formatter, the last three letters of the address ("RMC"); empty for shorter ones.
  std::string_view Formatter() const {
    return address.size() >= 5 ? address.substr(address.size() - 3) : std::string_view();
  }
};

enum class SentenceSplit { Ok, NotASentence, BadChecksum };

// Splits `line` ("$" or "!" first; trailing blanks ignored; printable ASCII only). A checksum
// "*HH" (either case) must match the exclusive-or of the bytes between the start and the "*"; a
// sentence without one is taken as it is.
SentenceSplit SplitSentence(std::string_view line, NmeaSentence& sentence);

// "hhmmss" with an optional fraction: milliseconds since midnight. False for other texts.
bool ParseTimeOfDay(std::string_view field, int32_t& millisecond);
// "ddmmyy" (years 80-99 are 1980-1999, the others 2000-2079): the day number of the date.
bool ParseShortDate(std::string_view field, int32_t& dayNumber);
// "ddmm.mmm" with "N"/"S", or "dddmm.mmm" with "E"/"W": signed decimal degrees; false for a
// broken field or a position beyond 90 or 180 degrees.
bool ParseLatitude(std::string_view value, std::string_view hemisphere, double& degrees);
bool ParseLongitude(std::string_view value, std::string_view hemisphere, double& degrees);
// A plain decimal number ("12", "-3.5"); false for anything else, the empty text included.
bool ParseNmeaNumber(std::string_view field, double& value);
