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
  // From a GPGGA sentence.
  std::optional<std::string> altitudeText;
};

// "$" body "*" two hex digits (either case), the digits being the exclusive-or of the body's bytes.
bool ChecksumHolds(std::string_view sentence);

// A ddmm.mmmm (or dddmm.mmmm) field and its hemisphere letter as decimal degrees; nothing when
// either does not read.
std::optional<double> ReadCoordinate(std::string_view field, std::string_view letter, char positive,
                                     char negative);

MapSentence ReadMapSentence(std::string_view sentence);
