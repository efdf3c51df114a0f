/*
 * Checks how a track line becomes a day number: a double counting days from 30 December 1899, with
 * the time of day as its fraction. Field 5 is a ready stamp and wins if usable; otherwise fields 6
 * and 7 give date and time, and the clock fills in for a date that is absent or impossible. A
 * clock fixed at kNow makes those fallbacks exact. Pieces that are no integers raise
 * EConvertError, and seconds out of range raise EOverflow or EInvalidOp.
 */
#include "trackfile/PointTime.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Exceptions.h"
#include "track/DayNumber.h"

namespace {

// 14 December 2026, 10:20:30.250 local time.
const LocalDateTime kNow{2026, 12, 14, 10, 20, 30, 250};
// The day number of kNow's date, written out so that the expected values do not depend on the code
// under test.
constexpr double kToday = 46370;
constexpr double kNowStamp = kToday + (10 * 3600 + 20 * 60 + 30.25) / 86400;

constexpr double kJan1st2000 = 36526;

double At(double day, int hours, int minutes, int seconds) {
  return day + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

// Puts stamp, date and time into fields 5, 6 and 7 behind four fixed fields. A comma inside an
// argument shifts the rest: " 36526,5" leaves 36526 as the stamp.
std::string Line(const std::string& stamp, const std::string& date, const std::string& time) {
  return "51.5,-1.25,0,100," + stamp + "," + date + "," + time;
}

}  // namespace

TEST(DayNumber, EncodesDatesAndTimesOfDay) {
  struct Case {
    LocalDateTime moment;
    double value;
  };
  // 1900 was no leap year, so 1 March is 2 + 31 + 28 = 61. Dates before the day zero give negative
  // numbers.
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0},       {{1900, 1, 1, 0, 0, 0, 0}, 2},
      {{1900, 3, 1, 0, 0, 0, 0}, 61},        {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
      {{2000, 2, 29, 0, 0, 0, 0}, 36585},    {{1, 1, 1, 0, 0, 0, 0}, -693593},
      {{9999, 12, 31, 0, 0, 0, 0}, 2958465}, {kNow, kNowStamp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.moment.year) + "-" + std::to_string(c.moment.month) + "-" +
                 std::to_string(c.moment.day));
    EXPECT_DOUBLE_EQ(DayNumber(c.moment), c.value);
  }
}

// Covers the century rule, by which 2000 is a leap year and 1900 is not, and the limits of the
// year, 1 to 9999.
TEST(DayNumber, ValidDates) {
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_TRUE(IsValidDate(2004, 2, 29));
  EXPECT_TRUE(IsValidDate(1, 1, 1));
  EXPECT_TRUE(IsValidDate(9999, 12, 31));
  EXPECT_FALSE(IsValidDate(2001, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_FALSE(IsValidDate(2000, 4, 31));
  EXPECT_FALSE(IsValidDate(2000, 0, 1));
  EXPECT_FALSE(IsValidDate(2000, 13, 1));
  EXPECT_FALSE(IsValidDate(2000, 1, 0));
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_FALSE(IsValidDate(10000, 1, 1));
}

TEST(PointTime, DecodesEveryForm) {
  // Hours, minutes, then 248 zeros, "12" and a "9". Only the first 250 characters after the
  // minutes count, so the seconds are 12; with the 9 read they would be 129.
  const std::string farSeconds = "1230" + std::string(248, '0') + "12" + "9";
  struct Case {
    std::string line;
    double value;
  };
  // Dates are two characters each for day, month and year; years up to 49 fall in 20xx and from 50
  // in 19xx. A leading $ marks a hexadecimal piece, so $1$1$1 is 1 January 2001. A missing time
  // means 01:00:00. Seconds round half to even: 30.5 gives 30, 31.5 gives 32. A part out of range,
  // negative ones too, becomes 0 and adds one to the next larger part: in 1060120 the 120 seconds
  // make minute 61, which makes 11:00:00.
  const Case cases[] = {
      // A time stamp of its own wins, whatever fields 6 and 7 hold.
      {Line("36526.5", "zz", "::"), 36526.5},
      {Line(" 36526,5", "010100", "120000"), 36526},
      {Line("-1.5", "", ""), -1.5},
      // No usable stamp and no date: now.
      {"51.5,-1.25,0,100", kNowStamp},
      {Line("", "zz", "::"), kNowStamp},
      {Line("1e400", "010100", "120000"), kNowStamp},
      {"51.5,-1.25,0,100,0", kNowStamp},
      {Line("0", "", "120000"), kNowStamp},
      {Line("0", "01010", "120000"), kNowStamp},
      {Line("0", "0101000", "120000"), kNowStamp},
      // Date and time of fields 6 and 7.
      {Line("0", "010100", "123045.6"), At(kJan1st2000, 12, 30, 46)},
      {Line("abc", "010100", "123045.6"), At(kJan1st2000, 12, 30, 46)},
      {Line("0", " 010100 ", "123045.6"), At(kJan1st2000, 12, 30, 46)},
      {Line("0", "010149", "000000"), 54424},
      {Line("0", "010150", "000000"), 18264},
      {Line("0", "290200", "000000"), 36585},
      {Line("0", "$1$1$1", "000000"), 36892},
      {"51.5,-1.25,0,100,0,010100", At(kJan1st2000, 1, 0, 0)},
      {Line("0", "010100", ""), At(kJan1st2000, 1, 0, 0)},
      {Line("0", "010100", "1230"), At(kJan1st2000, 12, 30, 0)},
      {Line("0", "010100", "1230 17"), At(kJan1st2000, 12, 30, 17)},
      {Line("0", "010100", farSeconds), At(kJan1st2000, 12, 30, 12)},  // 250 seconds characters
      // Rounding and carries, each once and in order.
      {Line("0", "010100", "123030.5"), At(kJan1st2000, 12, 30, 30)},
      {Line("0", "010100", "123031.5"), At(kJan1st2000, 12, 30, 32)},
      {Line("0", "010100", "123059.5"), At(kJan1st2000, 12, 31, 0)},
      {Line("0", "010100", "235959.5"), kJan1st2000 + 1},
      {Line("0", "010100", "240000"), kJan1st2000 + 1},
      {Line("0", "010100", "106000"), At(kJan1st2000, 11, 0, 0)},
      {Line("0", "010100", "1060120"), At(kJan1st2000, 11, 0, 0)},
      {Line("0", "010100", "12-130"), At(kJan1st2000, 13, 0, 30)},
      {Line("0", "010100", "1230-1"), At(kJan1st2000, 12, 31, 0)},
      {Line("0", "010100", "-10000"), kJan1st2000 + 1},
      {Line("0", "010100", "12301e5"), At(kJan1st2000, 12, 31, 0)},
      // Six characters that form no date: today, with the time of field 7.
      {Line("0", "290201", "123045"), At(kToday, 12, 30, 45)},
      {Line("0", "000100", "123045"), At(kToday, 12, 30, 45)},
      {Line("0", "320100", "123045"), At(kToday, 12, 30, 45)},
      {Line("0", "011300", "123045"), At(kToday, 12, 30, 45)},
      {Line("0", "-10100", "123045"), At(kToday, 12, 30, 45)},
      {Line("0", "310400", "240000"), kToday + 1},
  };
  FixedLocalClock clock(kNow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_DOUBLE_EQ(PointTime(c.line, clock), c.value);
    bool fromClock = false;
    PointTime(c.line, clock, fromClock);
    // The flag is set only when the whole moment is the clock's. Today's date joined with the time
    // of field 7 leaves it false.
    EXPECT_EQ(fromClock, c.value == kNowStamp);
  }
}

TEST(PointTime, PiecesThatAreNoIntegerEndTheReplay) {
  struct Case {
    std::string date, time;
    std::string message;
  };
  // The message quotes the piece that failed. The time is cut by position, not at colons, so
  // 12:30:45 yields "12" and then ":3". A lone "1" passes as the hour and fails on empty minutes,
  // and in xxyy00 the day is reported before the month.
  const Case cases[] = {
      {"010100", "12:30:45", "':3' is not a valid integer value"},
      {"010100", "   ", "'' is not a valid integer value"},
      {"010100", "1", "'' is not a valid integer value"},
      {"010100", "1x30", "'1x' is not a valid integer value"},
      {"xxyy00", "123045", "'xx' is not a valid integer value"},
      {"01yy00", "123045", "'yy' is not a valid integer value"},
      {"01010x", "123045", "'0x' is not a valid integer value"},
      // A date that is no date does not stop the time from being read.
      {"320100", "12:30", "':3' is not a valid integer value"},
  };
  FixedLocalClock clock(kNow);
  for (const Case& c : cases) {
    std::string line = Line("0", c.date, c.time);
    SCOPED_TRACE(line);
    try {
      PointTime(line, clock);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(PointTime, SecondsOutOfRange) {
  FixedLocalClock clock(kNow);
  // 1e400 does not fit a double, whereas 1e19 does but exceeds a 64-bit integer, hence the
  // different exceptions. The third text is the next double below -2^63.
  EXPECT_THROW(PointTime(Line("0", "010100", "12301e400"), clock), EOverflow);
  EXPECT_THROW(PointTime(Line("0", "010100", "12301e19"), clock), EInvalidOp);
  EXPECT_THROW(PointTime(Line("0", "010100", "1230-9223372036854777856"), clock), EInvalidOp);
  // The largest and smallest whole numbers of 64 bits still go.
  EXPECT_NO_THROW(PointTime(Line("0", "010100", "1230-9223372036854775808"), clock));
  // The seconds here are 2^63 - 1024, the largest double below 2^63.
  EXPECT_NO_THROW(PointTime(Line("0", "010100", "12309223372036854774784"), clock));
}
