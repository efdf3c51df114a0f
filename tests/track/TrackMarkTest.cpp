// A moment of a track as a user names it: a UTC time, or an offset into the track.
#include "track/TrackMark.h"

#include <gtest/gtest.h>

#include <optional>

#include "track/DayNumber.h"

namespace {

// An offset is a plus sign followed by seconds, minutes:seconds or hours:minutes:seconds. The
// first number may be of any size, but those after it need two digits below 60: +125:00 gives 125
// * 60 = 7500, while +1:60 and +1:5 are refused.
TEST(TrackMark, OffsetsAndTimesAreReadAndEverythingElseRefused) {
  // Three spellings must give this one value: 08:00 with Z, 10:00 at +02:00, and 08:00 with no
  // zone, which counts as UTC.
  const double june15at8 = EncodeDate(2024, 6, 15) + 8 / 24.0;
  struct Case {
    const char* text;
    std::optional<TrackMark> mark;
  };
  const Case cases[] = {
      {"+90", TrackMark{true, 90}},
      {"+0", TrackMark{true, 0}},
      {"+90.5", TrackMark{true, 90.5}},
      {"+1:00", TrackMark{true, 60}},
      {"+10:00", TrackMark{true, 600}},
      {"+1:30.25", TrackMark{true, 90.25}},
      {"+125:00", TrackMark{true, 7500}},
      {"+1:02:03", TrackMark{true, 3723}},
      {"+0:00:59.5", TrackMark{true, 59.5}},
      {"2024-06-15T08:00:00Z", TrackMark{false, june15at8}},
      {"2024-06-15T10:00:00+02:00", TrackMark{false, june15at8}},
      {"2024-06-15T08:00:00", TrackMark{false, june15at8}},
      {"+", std::nullopt},
      {"90", std::nullopt},
      {"-5", std::nullopt},
      {"+-5", std::nullopt},
      {"+ 5", std::nullopt},
      {"+1e3", std::nullopt},
      {"+5.", std::nullopt},
      {"+.5", std::nullopt},
      {"+1:", std::nullopt},
      {"+:30", std::nullopt},
      {"+1:5", std::nullopt},
      {"+1:60", std::nullopt},
      {"+1:30.", std::nullopt},
      {"+1:300", std::nullopt},
      {"+1.5:00", std::nullopt},
      {"+1:60:00", std::nullopt},
      {"+1:02:03:04", std::nullopt},
      {"+1:02:3", std::nullopt},
      {"2024-06-31T08:00:00Z", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TrackMark> mark = ParseTrackMark(c.text);
    ASSERT_EQ(mark.has_value(), c.mark.has_value());
    // Both sides agree by now, so a missing mark is an expected refusal and there is nothing to
    // dereference.
    if (!mark) continue;
    EXPECT_EQ(mark->offset, c.mark->offset);
    EXPECT_NEAR(mark->value, c.mark->value, 1e-9);
  }
}

TEST(TrackMark, AnOffsetCountsFromTheFirstPointAndAPointsLocalTimeIsMovedToUtc) {
  const double first = EncodeDate(2024, 6, 15) + 7 / 24.0;
  // Times are in days, so 90 seconds add 90 / 86400. A mark that is no offset comes back as it is,
  // whatever the first point's time.
  EXPECT_NEAR(MarkTime({true, 90}, first), first + 90 / 86400.0, 1e-9);
  EXPECT_EQ(MarkTime({false, 45000.25}, first), 45000.25);

  SourcePoint point;
  point.point.time = first + 0.5 / 86400;  // a half second past 07:00 local
  // Two hours east of UTC, 07:00:00.5 local becomes 05:00:00.5; the half second has to survive the
  // move. Without a zone, or with utcTime set, the time stays unchanged.
  const FixedOffsetZone east(2 * 3600);
  EXPECT_NEAR(PointUtc(point, &east), first - 2 / 24.0 + 0.5 / 86400, 1e-9);
  EXPECT_EQ(PointUtc(point, nullptr), point.point.time);
  point.utcTime = true;
  EXPECT_EQ(PointUtc(point, &east), point.point.time);
}

}  // namespace
