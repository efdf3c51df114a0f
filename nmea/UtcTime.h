#pragma once
// The UTC time and date a standard sentence carries, and their "hhmmss.ss" and "ddmmyy" texts.
#include <string>

#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "track/TrackPoint.h"

struct UtcTime {
  // False when the moment lies outside the years 1 to 9999 (or the stamp is no number): the
  // sentences then leave the time and date fields empty.
  bool known = false;
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  friend bool operator==(const UtcTime&, const UtcTime&) = default;
};

// A track time stamp, a local time, in UTC. The stamp's exact value is rounded to the nearest
// hundredth of a second (a half to even) before anything else, so 23:59:59.996 is 00:00:00.00 of
// the next day. Stamps are read as one continuous count of days, the way the time stamps are
// composed, so -0.75 is 29 December 1899 06:00. Gaps and overlaps of the local clock: see
// UtcFromLocalSeconds.
UtcTime UtcFromLocal(DayNumberTime local, const TimeZoneRule& zone);

// The clock's moment, for points whose stamp was taken from the clock; the milliseconds are cut
// to hundredths, never rounded up past the moment.
UtcTime UtcFromClock(UtcClock& clock);

// "hhmmss.ss" and "ddmmyy"; nothing when the time is not known.
void AppendUtcTimeText(std::string& text, const UtcTime& utc);
void AppendUtcDateText(std::string& text, const UtcTime& utc);
// The same texts written at `out` (9 and 6 characters, or none): their end.
char* WriteUtcTimeText(char* out, const UtcTime& utc);
char* WriteUtcDateText(char* out, const UtcTime& utc);
