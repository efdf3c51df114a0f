#include "ubx/GpsTime.h"

#include <array>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerWeek = 7 * kSecondsPerDay;

// The UTC dates from which GPS time was one second further ahead (IERS Bulletin C).
struct LeapStep {
  int year, month;  // the first of that month
};
constexpr std::array<LeapStep, 18> kLeapSteps{{{1981, 7},
                                               {1982, 7},
                                               {1983, 7},
                                               {1985, 7},
                                               {1988, 1},
                                               {1990, 1},
                                               {1991, 1},
                                               {1992, 7},
                                               {1993, 7},
                                               {1994, 7},
                                               {1996, 1},
                                               {1997, 7},
                                               {1999, 1},
                                               {2006, 1},
                                               {2009, 1},
                                               {2012, 7},
                                               {2015, 7},
                                               {2017, 1}}};

// Days from 1 January 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int year, int month, int day) {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

const int64_t kGpsEpochDay = DaysFromCivil(1980, 1, 6);

}  // namespace

int GpsLeapSeconds(int year, int month, int day) {
  (void)day;  // every step falls on the first of a month
  int leap = 0;
  for (const LeapStep& step : kLeapSteps)
    if (year > step.year || (year == step.year && month >= step.month)) ++leap;
  return leap;
}

GpsTime GpsTimeOf(const UtcTime& utc) {
  GpsTime time;
  if (!utc.known) return time;
  const int64_t days = DaysFromCivil(utc.year, utc.month, utc.day) - kGpsEpochDay;
  if (days < 0) return time;
  time.leapSeconds = GpsLeapSeconds(utc.year, utc.month, utc.day);
  const int64_t seconds =
      days * kSecondsPerDay + utc.hour * 3600 + utc.minute * 60 + utc.second + time.leapSeconds;
  time.known = true;
  time.week = static_cast<int>(seconds / kSecondsPerWeek);
  time.towMs = static_cast<uint32_t>(seconds % kSecondsPerWeek * 1000 + utc.hundredths * 10);
  return time;
}
