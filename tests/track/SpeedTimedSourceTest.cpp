// A route driven at a steady speed: each point reached when the speed says, from the start.
#include "track/SpeedTimedSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/track/PointsFake.h"

namespace {

constexpr double kDay = 86400;

TEST(SpeedTimedSource, EachPointIsReachedWhenTheSpeedSays) {
  // One minute of arc north is one nautical mile: at 10 kn, 6 minutes.
  std::vector<SourcePoint> route = {At(50, 8, 0, -777), At(50 + 1 / 60.0, 8, 0, -777),
                                    At(50 + 1 / 60.0, 8, 0, -777), At(50 + 3 / 60.0, 8, 0, -777)};
  route[0].timeFromClock = route[0].wholeTimeFromClock = true;
  SpeedTimedSource source(std::make_unique<PointsFake>(route), 10, 45000);
  const double expected[] = {0, 360, 360, 1080};
  SourcePoint point;
  for (double seconds : expected) {
    SCOPED_TRACE(seconds);
    const std::optional<TrackPoint> ahead = source.PointAhead();
    ASSERT_EQ(source.Next(point), SourceRead::Point);
    EXPECT_NEAR((point.point.time - 45000) * kDay, seconds, 1e-4);
    EXPECT_NEAR((ahead->time - 45000) * kDay, seconds, 1e-4);
    EXPECT_FALSE(point.timeFromClock);
    EXPECT_FALSE(point.wholeTimeFromClock);
  }
  EXPECT_TRUE(source.AtEnd());
}

TEST(SpeedTimedSource, APathReachedAfter2099IsRefusedAtItsFirstPointBeyond) {
  // A minute of arc at 0.001 kn takes 1000 hours, about 41.7 days.
  struct Case {
    DayNumberTime start;
    int points;     // a minute apart
    int refusedAt;  // 0: every point given
  };
  const Case cases[] = {
      {kEndOfNmeaYears - 42, 2, 0},
      {kEndOfNmeaYears - 42, 3, 3},
      {kEndOfNmeaYears - 1e-6, 1, 0},
      {kEndOfNmeaYears - 1e-6, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ", " << c.points << " points");
    std::vector<SourcePoint> path;
    for (int i = 0; i < c.points; ++i) path.push_back(At(50 + i / 60.0, 8, 0, -777));
    SpeedTimedSource source(std::make_unique<PointsFake>(path), 0.001, c.start);
    SourcePoint point;
    int given = 0;
    try {
      while (source.Next(point) == SourceRead::Point) ++given;
      EXPECT_EQ(c.refusedAt, 0);
    } catch (const PastNmeaYears& e) {
      EXPECT_EQ(given + 1, c.refusedAt);
      EXPECT_EQ(e.Message(), "point " + std::to_string(c.refusedAt) +
                                 " of the path is reached after 2099, the last year NMEA 0183 "
                                 "writes");
    }
  }
}

}  // namespace
