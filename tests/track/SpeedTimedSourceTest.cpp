// A route driven at a steady speed: each point reached when the speed says, from the start.
#include "track/SpeedTimedSource.h"

#include <gtest/gtest.h>

#include <memory>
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

}  // namespace
