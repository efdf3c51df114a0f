#pragma once
// GPS time of a UTC moment: the week since the GPS epoch (6 January 1980 00:00 UTC) and the time
// of week in milliseconds, with the leap seconds GPS time was ahead of UTC on that date.
#include <cstdint>

#include "nmea/UtcTime.h"

// GPS time minus UTC in whole seconds on a UTC date: 0 from the GPS epoch, one more at each leap
// second (the last, 18, from 1 January 2017). Dates before the epoch give 0.
int GpsLeapSeconds(int year, int month, int day);

struct GpsTime {
  bool known = false;  // false for a time not known, and for one before the GPS epoch
  int week = 0;        // the full week number, not folded at 1024
  uint32_t towMs = 0;  // 0 to 604 799 999
  int leapSeconds = 0;
};

GpsTime GpsTimeOf(const UtcTime& utc);
