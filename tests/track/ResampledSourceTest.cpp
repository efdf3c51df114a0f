// Smooth motion: fixes on the great circle at the rate asked, the recorded points among them.
#include "track/ResampledSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/track/PointsFake.h"

namespace {

constexpr double kDay = 86400;
constexpr double kRadius = 6366707.0195;  // a sphere of one nautical mile per minute of arc
constexpr double kRadian = 3.141592653589793 / 180;

struct Vector {
  double x, y, z;
};
Vector Unit(double latitude, double longitude) {
  return {std::cos(latitude * kRadian) * std::cos(longitude * kRadian),
          std::cos(latitude * kRadian) * std::sin(longitude * kRadian),
          std::sin(latitude * kRadian)};
}
Vector Cross(Vector a, Vector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Metres from the great circle through a and b.
double OffCircle(const TrackPoint& p, const TrackPoint& a, const TrackPoint& b) {
  Vector n = Cross(Unit(a.latitude, a.longitude), Unit(b.latitude, b.longitude));
  const double length = std::sqrt(Dot(n, n));
  n = {n.x / length, n.y / length, n.z / length};
  return std::fabs(std::asin(Dot(Unit(p.latitude, p.longitude), n))) * kRadius;
}

// Every fix; the look ahead must see the very fix that comes next, unless told not to look.
std::vector<SourcePoint> All(PointSource& source, bool checkAhead = true) {
  std::vector<SourcePoint> all;
  SourcePoint point;
  while (!source.AtEnd()) {
    const std::optional<TrackPoint> ahead =
        checkAhead ? source.PointAhead() : std::optional<TrackPoint>();
    if (source.Next(point) != SourceRead::Point) continue;
    if (checkAhead) {
      EXPECT_EQ(ahead.value_or(TrackPoint{}).time, point.point.time);
    }
    all.push_back(point);
  }
  return all;
}

// A minute apart, a long way apart: a sparse track across the Atlantic's north.
const std::vector<SourcePoint> kSparse = {At(50, -10, 100, 45000),
                                          At(55, -40, 300, 45000 + 60 / kDay),
                                          At(60, -60, -777, 45000 + 120 / kDay)};

TEST(ResampledSource, FixesLieOnTheGreatCircleAndTheRecordedPointsStayAsRead) {
  ResampledSource source(std::make_unique<PointsFake>(kSparse), 1);
  const std::vector<SourcePoint> fixes = All(source);
  ASSERT_EQ(fixes.size(), 121u);
  for (int leg = 0; leg < 2; ++leg) {
    const TrackPoint& a = kSparse[leg].point;
    const TrackPoint& b = kSparse[leg + 1].point;
    for (int k = 1; k < 60; ++k) {
      const SourcePoint& fix = fixes[leg * 60 + k];
      SCOPED_TRACE(leg * 60 + k);
      EXPECT_LT(OffCircle(fix.point, a, b), 1.0);
      EXPECT_NEAR((fix.point.time - a.time) * kDay, k, 1e-6);
      ASSERT_TRUE(fix.speedKnots && fix.courseDegrees);
      EXPECT_GE(*fix.courseDegrees, 0);
      EXPECT_LT(*fix.courseDegrees, 360);
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fixes[i * 60].point.latitude, kSparse[i].point.latitude);
    EXPECT_EQ(fixes[i * 60].point.time, kSparse[i].point.time);
    EXPECT_FALSE(fixes[i * 60].speedKnots);  // reckoned from the points, as for any point
  }
  // Altitude in proportion; missing at either end: missing.
  EXPECT_NEAR(fixes[30].point.altitude, 200, 1e-9);
  EXPECT_EQ(fixes[90].point.altitude, kMissingField);
  // Along a leg at one speed: distance over time, the same for every fix of the leg.
  EXPECT_EQ(*fixes[1].speedKnots, *fixes[59].speedKnots);
}

TEST(ResampledSource, CountsFollowTheRate) {
  struct Case {
    double hz;
    double legSeconds;
    size_t fixes;  // of a track of two points
  };
  const Case cases[] = {{1, 60, 61},
                        {0.5, 60, 31},
                        {10, 60, 601},
                        {50, 2, 101},
                        {1, 60.5, 62},
                        {1, 0.5, 2},
                        {1, 0, 2},
                        {1, -5, 2},
                        {1, 3600, 3601},
                        {50, 3600.5, 2},
                        {50, 30 * 365.25 * kDay, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.legSeconds << " s");
    ResampledSource source(
        std::make_unique<PointsFake>(std::vector<SourcePoint>{
            At(48, 11, 0, 45000), At(48.01, 11.01, 0, 45000 + c.legSeconds / kDay)}),
        c.hz);
    EXPECT_EQ(All(source).size(), c.fixes);
  }
}

TEST(ResampledSource, NothingIsMadeUpAcrossABreakInTheRecordingAndTheBreaksAreCounted) {
  // Legs of a minute, two hours, a minute, thirty years.
  const double seconds[] = {0, 60, 60 + 7200, 120 + 7200, 120 + 7200 + 30 * 365.25 * kDay};
  std::vector<SourcePoint> points;
  for (double s : seconds) points.push_back(At(48, 11 + s / 1e10, 0, 45000 + s / kDay));
  int64_t breaks = 0;
  ResampledSource source(std::make_unique<PointsFake>(points), 1, &breaks);
  const std::vector<SourcePoint> fixes = All(source);
  ASSERT_EQ(fixes.size(), 5u + 59 + 59);
  EXPECT_EQ(fixes[60].point.time, points[1].point.time);
  EXPECT_EQ(fixes[61].point.time, points[2].point.time);
  EXPECT_EQ(fixes.back().point.time, points[4].point.time);
  EXPECT_EQ(breaks, 2);
}

TEST(ResampledSource, APointTimedByTheClockGetsNoFixesBeforeOrAfterIt) {
  std::vector<SourcePoint> points = kSparse;
  points[1].timeFromClock = points[1].wholeTimeFromClock = true;
  ResampledSource source(std::make_unique<PointsFake>(points), 1);
  // The look ahead sees times only, not where they came from: it is not asked here.
  EXPECT_EQ(All(source, false).size(), 3u);
}

}  // namespace
