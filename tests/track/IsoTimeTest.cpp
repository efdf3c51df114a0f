// ISO 8601 moments: the forms files write, zones moved to UTC, and texts that are no moment.
#include "track/IsoTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 1 January 2000 is day 36526.
constexpr double kMillennium = 36526;
constexpr double kSecond = 1 / 86400.0;

// An offset is taken off the written time: 19:00 at -05:00 on 31 December is 24:00 UTC, which is
// day 36526. The leap day 29 February 2024 is 8825 days later, day 45351.
TEST(IsoTime, ReadsTheFormsFilesWriteAndMovesZonesToUtc) {
  struct Case {
    std::string text;
    double time;
    // False when the text names no zone; the time is then expected as written.
    bool zoned;
  };
  const Case cases[] = {
      {"2000-01-01T00:00:00Z", kMillennium, true},
      {"2000-01-01T12:30:15Z", kMillennium + (12 * 3600 + 30 * 60 + 15) * kSecond, true},
      {"2000-01-01T00:00:01.25Z", kMillennium + 1.25 * kSecond, true},
      {"2000-01-01T00:00:00.123456789z", kMillennium + 0.123456789 * kSecond, true},
      {"2000-01-01T02:00:00+02:00", kMillennium, true},
      {"2000-01-01T02:00:00+0200", kMillennium, true},
      {"2000-01-01T02:00:00+02", kMillennium, true},
      {"1999-12-31T19:00:00-05:00", kMillennium, true},
      {"2000-01-01 00:00:00", kMillennium, false},
      {"  2000-01-01T00:00:00  ", kMillennium, false},
      {"2024-02-29T23:59:59Z", 45351 + (86399) * kSecond, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<IsoMoment> moment = ParseIsoMoment(c.text);
    ASSERT_TRUE(moment);
    // Doubles near 45000 are about 7e-12 apart, so 1e-11 day, just under a microsecond, leaves
    // room for little more than one step of rounding.
    EXPECT_NEAR(moment->time, c.time, 1e-11);
    EXPECT_EQ(moment->zoned, c.zoned);
  }
}

TEST(IsoTime, TextsThatAreNoMomentGiveNothing) {
  // Near misses, each close to a valid form: 2023 has no 29 February, hour 24 and minute 60 are
  // out of range, and seconds, a digit after the point and a two-digit zone hour are required.
  for (const char* text :
       {"", "2000-01-01", "2000-01-01T00:00", "2000-13-01T00:00:00Z", "2023-02-29T00:00:00Z",
        "2000-01-01T24:00:00Z", "2000-01-01T00:60:00Z", "2000-01-01T00:00:00.Z",
        "2000-01-01T00:00:00Q", "2000-01-01T00:00:00+2", "2000-01-01T00:00:00+25:00",
        "20000101T000000Z", "2000-01-01T00:00:00Z trailing", "x000-01-01T00:00:00Z"}) {
    EXPECT_FALSE(ParseIsoMoment(text)) << text;
  }
}

}  // namespace
