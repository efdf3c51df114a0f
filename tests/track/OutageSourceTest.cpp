// Spans without a fix: which points lose it, where they stand, and the first fix after.
#include "track/OutageSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "tests/track/PointsFake.h"
#include "track/DayNumber.h"

namespace {

constexpr double kDay = 86400;
constexpr double kDegree = 1852.0 * 60;
const double kStart = EncodeDate(2024, 6, 15) + 8 / 24.0;  // 08:00:00 UTC

// Ten fixes a second apart from 08:00:00, going north 10 m a second; UTC unless told.
std::vector<SourcePoint> Track(bool utc = true) {
  std::vector<SourcePoint> points;
  for (int i = 0; i < 10; ++i) {
    points.push_back(At(45 + i * 10 / kDegree, 7, 100 + i, kStart + i / kDay));
    points.back().utcTime = utc;
  }
  return points;
}

std::vector<SourcePoint> Read(const std::vector<SourcePoint>& track, std::vector<OutageSpan> spans,
                              const TimeZoneRule* zone = nullptr) {
  OutageSource source(std::make_unique<PointsFake>(track), std::move(spans), zone);
  std::vector<SourcePoint> all;
  SourcePoint point;
  while (!source.AtEnd()) {
    if (source.Next(point) == SourceRead::Point) all.push_back(point);
  }
  return all;
}

TrackMark Offset(double seconds) { return {true, seconds}; }
TrackMark Utc(int hour, int minute, double second) {
  return {false, EncodeDate(2024, 6, 15) + (hour * 3600 + minute * 60 + second) / kDay};
}

TEST(OutageSource, ThePointsInASpanLoseTheirFixAndStandWhereTheLastFixWas) {
  struct Case {
    const char* what;
    std::vector<OutageSpan> spans;
    std::set<int> lost;
    bool utc = true;  // the track's times: UTC, or local two hours east
  };
  const Case cases[] = {
      {"offsets, both ends included", {{Offset(2), Offset(4)}}, {2, 3, 4}},
      {"from the first point", {{Offset(0), Offset(1)}}, {0, 1}},
      {"between two fixes", {{Offset(2.5), Offset(2.9)}}, {}},
      {"two spans, one past the end", {{Offset(1), Offset(1)}, {Offset(8), Offset(20)}}, {1, 8, 9}},
      {"UTC times", {{Utc(8, 0, 3), Utc(8, 0, 5)}}, {3, 4, 5}},
      {"a UTC time and an offset", {{Utc(8, 0, 6), Offset(7)}}, {6, 7}},
      {"UTC against local times", {{Utc(8, 0, 3), Utc(8, 0, 5)}}, {3, 4, 5}, false},
      {"before the track", {{Utc(7, 0, 0), Utc(7, 59, 59)}}, {}},
  };
  const FixedOffsetZone east(2 * 3600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SourcePoint> track = Track(c.utc);
    // Local times two hours east of UTC read 10:00 for 08:00 UTC.
    if (!c.utc) {
      for (SourcePoint& p : track) p.point.time += 2 / 24.0;
    }
    const std::vector<SourcePoint> read = Read(track, c.spans, &east);
    ASSERT_EQ(read.size(), track.size());
    std::set<int> lost;
    int lastFix = -1;
    for (int i = 0; i < static_cast<int>(read.size()); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(read[i].point.time, track[i].point.time);
      if (!read[i].fixLost) {
        lastFix = i;
        EXPECT_EQ(read[i].point.latitude, track[i].point.latitude);
        continue;
      }
      lost.insert(i);
      // Standing still at the last fix (where the track starts when there was none yet).
      const TrackPoint& at = track[lastFix < 0 ? 0 : lastFix].point;
      EXPECT_EQ(read[i].point.latitude, at.latitude);
      EXPECT_EQ(read[i].point.longitude, at.longitude);
      EXPECT_EQ(read[i].point.altitude, at.altitude);
      EXPECT_EQ(read[i].speedKnots.value_or(-1), 0);
    }
    EXPECT_EQ(lost, c.lost);
  }
}

TEST(OutageSource, TheFirstFixAfterASpanHasTheTrueSpeedNotTheJump) {
  const std::vector<SourcePoint> read = Read(Track(), {{Offset(2), Offset(6)}});
  // From where it stood (point 1) to point 7 is 60 m in a second; the track goes 10 m a second.
  ASSERT_FALSE(read[7].fixLost);
  ASSERT_TRUE(read[7].speedKnots && read[7].courseDegrees);
  EXPECT_NEAR(*read[7].speedKnots, 10 * 3600 / 1852.0, 1e-3);
  EXPECT_NEAR(*read[7].courseDegrees, 0, 0.01);
  // Later fixes are the cycle's to reckon, as without an outage.
  EXPECT_FALSE(read[8].speedKnots);
  EXPECT_FALSE(read[1].speedKnots);
}

}  // namespace
