/*
 * Checks how local day-number stamps become UTC dates and times, and how a clock's reading does. A
 * stamp comes from At or is a plain day number; it is converted with a fixed offset, and Text
 * turns the result into one string such as "2024 300624 235959.99", so a single comparison covers
 * year, date and time. Stamps that are not finite, or whose result leaves the years 1 to 9999,
 * must come out as "unknown".
 */
#include "nmea/UtcTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "track/DayNumber.h"

namespace {

constexpr int32_t kHour = 3600;

std::string Text(const UtcTime& utc) {
  if (!utc.known) return "unknown";
  // The date text has only two digits of the year, so the full year goes in front: 1900 and 2000
  // would both read 00.
  std::string text = std::to_string(utc.year) + " ";
  AppendUtcDateText(text, utc);
  text += " ";
  AppendUtcTimeText(text, utc);
  return text;
}

DayNumberTime At(int year, int month, int day, double secondOfDay) {
  return EncodeDate(year, month, day) + secondOfDay / 86400;
}

}  // namespace

TEST(UtcFromLocal, RoundsToHundredthsAndCarriesIntoTheDate) {
  const double kLastMoment = 86399.996;  // 23:59:59.996
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    DayNumberTime local;
    int32_t offset;
    const char* utc;
  };
  // The offset is subtracted: 01:00 on 1 January at +2 h is 23:00 the day before. Rounding can
  // also push a stamp past the last year. Below day 0 the fraction still counts forward from
  // midnight: -0.75 is day -1 plus 0.25, which is 06:00 on 29 December 1899.
  const Case cases[] = {
      {At(2024, 6, 30, 86399.994), 0, "2024 300624 235959.99"},
      {At(2024, 6, 30, 45296.781), 0, "2024 300624 123456.78"},
      {At(2024, 6, 30, kLastMoment), 0, "2024 010724 000000.00"},
      {At(2024, 2, 28, kLastMoment), 0, "2024 290224 000000.00"},
      {At(2024, 2, 29, kLastMoment), 0, "2024 010324 000000.00"},
      {At(2023, 2, 28, kLastMoment), 0, "2023 010323 000000.00"},
      {At(1900, 2, 28, kLastMoment), 0, "1900 010300 000000.00"},
      {At(2000, 2, 28, kLastMoment), 0, "2000 290200 000000.00"},
      {At(2024, 12, 31, kLastMoment), 0, "2025 010125 000000.00"},
      {At(2024, 1, 1, 1 * kHour), 2 * kHour, "2023 311223 230000.00"},
      {At(2024, 12, 31, 20 * kHour), -(5 * kHour + 30 * 60), "2025 010125 013000.00"},
      {At(2000, 3, 1, 5 * kHour), 14 * kHour, "2000 290200 150000.00"},
      {At(2023, 3, 1, 0.5), kHour, "2023 280223 230000.50"},
      {0, 0, "1899 301299 000000.00"},
      {-0.75, 0, "1899 291299 060000.00"},
      {45000.5, 0, "2023 150323 120000.00"},
      {At(1, 1, 1, 0), 0, "1 010101 000000.00"},
      {At(1, 1, 1, 0), kHour, "unknown"},
      {At(9999, 12, 31, 86399.994), 0, "9999 311299 235959.99"},
      {At(9999, 12, 31, kLastMoment), 0, "unknown"},
      {At(9999, 12, 31, 23.5 * kHour), -kHour, "unknown"},
      {kNaN, 0, "unknown"},
      {kInf, 0, "unknown"},
      {-kInf, 0, "unknown"},
      {1e300, 0, "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.local) + " offset " + std::to_string(c.offset));
    EXPECT_EQ(Text(UtcFromLocal(c.local, FixedOffsetZone(c.offset))), c.utc);
  }
}

// Stamps whose product with the hundredths of a day rounds, as a double, onto a half that the
// exact product misses: 46000.00000005787 days is 397440000000.50002 hundredths after day 0,
// 46000.00011545139 is 397440000997.49999.
TEST(UtcFromLocal, RoundsTheStampsExactValue) {
  struct Case {
    DayNumberTime local;
    const char* utc;
  };
  // A day has 8640000 hundredths. In the last case 8640000 / 1024 = 8437.5 goes to the even 8438,
  // which is 84.38 s or 00:01:24.38.
  const Case cases[] = {
      {46000.00000005787, "2025 091225 000000.01"},
      {46000.00011545139, "2025 091225 000009.97"},
      {46000.001038599534, "2025 091225 000129.73"},
      {46000.00115399306, "2025 091225 000139.71"},
      // An exact half goes to the even hundredth: 1/1024 day is 8437.5 hundredths.
      {46000 + 1.0 / 1024, "2025 091225 000124.38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(Text(UtcFromLocal(c.local, FixedOffsetZone(0))), c.utc);
  }
}

TEST(UtcFromClock, CutsMillisecondsToHundredths) {
  // Rounding 999 ms would carry into 1 March; cutting keeps 99 hundredths on the leap day.
  FixedUtcClock clock({2024, 2, 29, 23, 59, 59, 999});
  EXPECT_EQ(Text(UtcFromClock(clock)), "2024 290224 235959.99");
}
