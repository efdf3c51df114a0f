/*
 * Turns calendar dates and clock times into day numbers: EncodeDate gives the whole days,
 * EncodeTime the fraction, and the DayNumber overloads add the two. EncodeDate looks the month up
 * in the table without checking it, so a date from outside has to pass IsValidDate first.
 */
#include "track/DayNumber.h"

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

const int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// Either clock's moment: the same fields, the same count.
template <class Moment>
DayNumberTime DayNumberOf(const Moment& moment) {
  return EncodeDate(moment.year, moment.month, moment.day) +
         EncodeTime(moment.hour, moment.minute, moment.second, moment.millisecond);
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const int* before = kDaysBeforeMonth[IsLeapYear(year)];
  return day <= before[month] - before[month - 1];
}

int32_t EncodeDate(int year, int month, int day) {
  int y = year - 1;
  int dayOfYear = kDaysBeforeMonth[IsLeapYear(year)][month - 1] + day;
  // For 1 January 2000, y is 1999: 729635 + 499 - 19 + 4 + 1 - 693594 = 36526.
  return y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - 693594;
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
  return (hour * 3600000 + minute * 60000 + second * 1000 + millisecond) / 86400000.0;
}

DayNumberTime DayNumber(const LocalDateTime& moment) { return DayNumberOf(moment); }

DayNumberTime DayNumber(const UtcDateTime& moment) { return DayNumberOf(moment); }
