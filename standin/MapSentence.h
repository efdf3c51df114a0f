#pragma once
// How the stand-in moving map reads a sentence it receives: whether its checksum holds, and the
// position, speed, course and altitude it carries.
#include <optional>
#include <string>
#include <string_view>

struct MapPosition {
  double latitude = 0;   // decimal degrees, north positive
  double longitude = 0;  // decimal degrees, east positive
};

struct MapSentence {
  bool checksumOk = false;
  // From a GPRMC sentence whose position fields read as numbers.
  std::optional<MapPosition> position;
  std::string speedText;   // knots, as sent
  std::string courseText;  // degrees, as sent
  // "2024-06-01 12:00:01.00": the fix's UTC date and time when a GPRMC sentence carries them
  // (the standard form does; the moving map's own form sends "000000" for both).
  std::optional<std::string> utcText;
  // From a GPGGA sentence.
  std::optional<std::string> altitudeText;
};

// "$" body "*" two hex digits (either case), the digits being the exclusive-or of the body's bytes.
bool ChecksumHolds(std::string_view sentence);

// A ddmm.mmmm (or dddmm.mmmm) field and its hemisphere letter as decimal degrees; nothing when
// either does not read.
std::optional<double> ReadCoordinate(std::string_view field, std::string_view letter, char positive,
                                     char negative);

// A GPRMC time field (hhmmss, with any fraction) and date field (ddmmyy) as
// "YYYY-MM-DD hh:mm:ss[.fraction]"; nothing when either is not a real time or date. Two-digit
// years from 80 on are 19xx, as NMEA receivers count them.
std::optional<std::string> ReadUtcText(std::string_view time, std::string_view date);

MapSentence ReadMapSentence(std::string_view sentence);
