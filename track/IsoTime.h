#pragma once
// ISO 8601 moments, as GPX, KML, GeoJSON and CSV files write them.
#include <optional>
#include <string_view>

#include "track/TrackPoint.h"

struct IsoMoment {
  DayNumberTime time = 0;  // with a zone: in UTC; without one: as written
  bool zoned = false;      // "Z" or an offset such as "+02:00" was given
};

// "YYYY-MM-DDThh:mm:ss" with an optional fraction of the second (any number of digits), then
// "Z", "+hh:mm", "-hh:mm", "+hhmm", "+hh" or nothing; a blank in place of the "T", and blanks
// around the text, are accepted too. A zoned moment is moved to UTC. Nothing for any other text
// and for a date or time of day that does not exist.
std::optional<IsoMoment> ParseIsoMoment(std::string_view text);
