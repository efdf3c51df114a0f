#pragma once
// Calendar dates and times of day as DayNumberTime values.
#include <cstdint>

#include "platform/Clock.h"
#include "track/TrackPoint.h"

// True for a date of the proleptic Gregorian calendar with a year from 1 to 9999.
bool IsValidDate(int year, int month, int day);

// The day number of a valid date: 30 December 1899 is 0, 1 January 2000 is 36526.
int32_t EncodeDate(int year, int month, int day);

// The fraction of a day that a valid time of day has gone by.
double EncodeTime(int hour, int minute, int second, int millisecond);

// A moment of the local clock, its time of day included.
DayNumberTime DayNumber(const LocalDateTime& moment);
// The same for a moment of the UTC clock: a day number in UTC.
DayNumberTime DayNumber(const UtcDateTime& moment);
