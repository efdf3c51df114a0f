#pragma once
// The time stamp of a track line.
#include <string_view>

#include "platform/Clock.h"
#include "track/TrackPoint.h"
#include "trackfile/TrackFields.h"

// Field 5 when it holds a number other than 0; when it holds 0, the date of field 6 (DDMMYY,
// years 00-49 meaning 2000-2049) plus the time of day of field 7 (HHMMSS, seconds possibly with
// a fraction, rounded half to even). The clock's "now" stands in when field 5 is missing, empty
// or out of range, and when field 6 is not six characters long; today's date (from the clock)
// stands in for six characters that form no valid date.
// Raises EConvertError for a date or time piece that is no integer, EOverflow for seconds out of
// the range of a double and EInvalidOp for seconds out of the range of a 64-bit integer.
DayNumberTime PointTime(std::string_view line, LocalClock& clock);

// As above; `fromClock` tells whether the clock's "now" stood in for the whole stamp (not when
// only today's date did), so that a form carrying real time can take the current time instead.
DayNumberTime PointTime(std::string_view line, LocalClock& clock, bool& fromClock);

// As above, from the line's fields already split.
DayNumberTime PointTime(const TrackLineFields& fields, LocalClock& clock, bool& fromClock);
