// Several tracks as one source: the points by their time, each with its vessel, the look ahead
// within the vessel, the end when all have ended.
#include "track/MergedSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/track/PointsFake.h"

namespace {

std::unique_ptr<PointSource> Points(std::vector<double> times, double latitude) {
  std::vector<SourcePoint> points;
  for (double time : times) points.push_back(At(latitude, 0, 0, time));
  return std::make_unique<PointsFake>(points);
}

TEST(MergedSource, ThePointsByTimeEachWithItsVesselAndItsOwnNextPoint) {
  std::vector<std::unique_ptr<PointSource>> sources;
  sources.push_back(Points({1, 3, 5}, 10));
  sources.push_back(Points({2, 3, 4, 9}, 20));
  MergedSource merged(std::move(sources));
  struct Want {
    int vessel;
    double time;
    double aheadTime;  // 0: none ahead in the vessel
  } wants[] = {{0, 1, 3}, {1, 2, 3}, {0, 3, 5}, {1, 3, 4}, {1, 4, 9}, {0, 5, 0}, {1, 9, 0}};
  SourcePoint point;
  for (const Want& want : wants) {
    SCOPED_TRACE(want.time);
    ASSERT_FALSE(merged.AtEnd());
    ASSERT_EQ(merged.Next(point), SourceRead::Point);
    EXPECT_EQ(point.vessel, want.vessel);
    EXPECT_EQ(point.point.time, want.time);
    EXPECT_EQ(point.point.latitude, want.vessel == 0 ? 10 : 20);
    const std::optional<TrackPoint> ahead = merged.PointAhead();
    EXPECT_EQ(ahead ? ahead->time : 0, want.aheadTime);
  }
  EXPECT_TRUE(merged.AtEnd());
  EXPECT_EQ(merged.Next(point), SourceRead::End);
}

}  // namespace
