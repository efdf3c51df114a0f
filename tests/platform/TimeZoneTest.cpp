/*
 * Checks the reading of local seconds as UTC around a change of offset, and the parsing of offsets
 * such as "+01:00". Zones with a single change at a chosen UTC moment stand in for the system's
 * rules, so the results do not depend on the machine. The cases walk through each change: before
 * it, at its edges, inside the gap or overlap, and after it.
 */
#include "platform/TimeZone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int64_t kHour = 3600;

// One change of offset at a fixed UTC moment, as on a daylight-saving night.
class OneChangeZone : public TimeZoneRule {
 public:
  OneChangeZone(int64_t changeUtc, int32_t before, int32_t after)
      : changeUtc_(changeUtc), before_(before), after_(after) {}
  // The second of the change itself already has the new offset.
  int32_t OffsetAtUtc(int64_t utcSeconds) const override {
    return utcSeconds < changeUtc_ ? before_ : after_;
  }

 private:
  int64_t changeUtc_;
  int32_t before_, after_;
};

}  // namespace

TEST(UtcFromLocalSeconds, ReadsGapsAndOverlapsWithTheOffsetOfBeforeTheChange) {
  // The change is at 01:00 UTC of day 1000. Spring: +1 h to +2 h, the local clock jumps from
  // 02:00 to 03:00. Autumn: +2 h to +1 h, it goes back from 03:00 to 02:00.
  const int64_t day = 1000 * 24 * kHour;
  const OneChangeZone spring(day + 1 * kHour, 1 * kHour, 2 * kHour);
  const OneChangeZone autumn(day + 1 * kHour, 2 * kHour, 1 * kHour);
  // At 07:00 UTC the local clock jumps from 02:00 to 03:00. The local reading lies hours before
  // the UTC moment here, where it lies after it in the other two zones.
  const OneChangeZone west(day + 7 * kHour, -5 * kHour, -4 * kHour);
  struct Case {
    const char* what;
    const TimeZoneRule& zone;
    int64_t local;
    int64_t utc;
  };
  // Readings inside a gap share their UTC moment with later ones: in spring 02:30 less 1 h and
  // 03:30 less 2 h are both 01:30 UTC.
  const Case cases[] = {
      {"spring, before", spring, day + 1 * kHour + 59 * 60, day + 59 * 60},
      {"spring, gap start", spring, day + 2 * kHour, day + 1 * kHour},
      {"spring, in the gap", spring, day + 2 * kHour + 30 * 60, day + 1 * kHour + 30 * 60},
      {"spring, gap end", spring, day + 3 * kHour, day + 1 * kHour},
      {"spring, after", spring, day + 3 * kHour + 30 * 60, day + 1 * kHour + 30 * 60},
      {"autumn, before", autumn, day + 2 * kHour + 59 * 60, day + 59 * 60},
      {"autumn, overlap start", autumn, day + 2 * kHour, day},
      {"autumn, in the overlap", autumn, day + 2 * kHour + 30 * 60, day + 30 * 60},
      {"autumn, overlap's last second", autumn, day + 3 * kHour - 1, day + 1 * kHour - 1},
      {"autumn, after", autumn, day + 3 * kHour, day + 2 * kHour},
      {"west of UTC, gap", west, day + 2 * kHour + 30 * 60, day + 7 * kHour + 30 * 60},
      {"west of UTC, after", west, day + 3 * kHour, day + 7 * kHour},
      {"far from the change", spring, day + 40 * kHour, day + 38 * kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UtcFromLocalSeconds(c.local, c.zone) - c.utc, 0);
  }
  EXPECT_EQ(UtcFromLocalSeconds(day, FixedOffsetZone(-(9 * kHour + 30 * 60))),
            day + 9 * kHour + 30 * 60);
}

TEST(ParseUtcOffset, AcceptsSignedHoursAndMinutesOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> seconds;
  };
  // The sign covers the minutes too: -05:30 is -(5 * 3600 + 30 * 60) = -19800. Refused texts give
  // an empty optional, which differs from the 0 of +00:00.
  const Case cases[] = {
      {"+00:00", 0},     {"-00:00", 0},     {"+01:00", 3600},   {"-05:30", -19800},
      {"+14:00", 50400}, {"+23:59", 86340}, {"-23:59", -86340}, {"+25:00", {}},
      {"+24:00", {}},    {"+01:60", {}},    {"01:00", {}},      {"+1:00", {}},
      {"+0100", {}},     {"+01:00 ", {}},   {" +01:00", {}},    {"", {}},
      {"+01:0a", {}},    {"Z", {}},         {"+-1:00", {}},     {"*01:00", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUtcOffset(c.text), c.seconds);
  }
}
