#include "traffic/TargetPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/track/PointsFake.h"

namespace {

constexpr double kDay = 45000;  // a UTC day number
constexpr double kSecond = 1.0 / 86400;

SourcePoint Utc(double latitude, double longitude, double seconds) {
  SourcePoint point = At(latitude, longitude, 0, kDay + seconds * kSecond);
  point.utcTime = true;
  return point;
}

TargetPath PathOf(std::vector<SourcePoint> points, int* opens = nullptr) {
  return TargetPath(
      [points, opens] {
        if (opens) ++*opens;
        return std::make_unique<PointsFake>(points);
      },
      nullptr);
}

// A nautical mile east along the equator in 360 s (10 kn), then one north in 180 s (20 kn).
std::vector<SourcePoint> Legs() {
  return {Utc(0, 0, 0), Utc(0, 1.0 / 60, 360), Utc(1.0 / 60, 1.0 / 60, 540)};
}

TEST(TargetPath, OnTheGreatCircleAtTheLegsSpeedAndCourseBetweenItsPoints) {
  TargetPath path = PathOf(Legs());
  ASSERT_EQ(path.First(), kDay);
  struct Case {
    double seconds, latitude, longitude, knots, course;
  } cases[] = {
      {0, 0, 0, 10, 90},
      {180, 0, 0.5 / 60, 10, 90},
      {360, 0, 1.0 / 60, 10, 90},
      {450, 0.5 / 60, 1.0 / 60, 20, 0},
      {540, 1.0 / 60, 1.0 / 60, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const std::optional<TargetState> state = path.At(kDay + c.seconds * kSecond);
    ASSERT_TRUE(state);
    EXPECT_NEAR(state->latitude, c.latitude, 1e-9);
    EXPECT_NEAR(state->longitude, c.longitude, 1e-9);
    EXPECT_NEAR(state->speedKnots, c.knots, 0.05);  // the sphere's mile against the chart's
    EXPECT_NEAR(std::fmod(state->courseDegrees + 180, 360) - 180, c.course, 1e-3);
  }
  EXPECT_FALSE(path.At(kDay + 541 * kSecond)) << "off the air after its last point";
  EXPECT_TRUE(path.EndedBefore(kDay + 541 * kSecond));
}

TEST(TargetPath, OffTheAirBeforeItsFirstPointAndAcrossABreak) {
  TargetPath path = PathOf(
      {Utc(0, 0, 100), Utc(0, 0.01, 160), Utc(0, 0.02, 160 + 7200), Utc(0, 0.03, 160 + 7260)});
  EXPECT_FALSE(path.At(kDay));
  EXPECT_FALSE(path.EndedBefore(kDay));
  EXPECT_TRUE(path.At(kDay + 130 * kSecond));
  EXPECT_FALSE(path.At(kDay + 3000 * kSecond)) << "two hours without a fix";
  EXPECT_TRUE(path.At(kDay + (160 + 7230) * kSecond));
}

TEST(TargetPath, StandingStillKeepsItsCourseAndRestartReadsAnew) {
  int opens = 0;
  TargetPath path = PathOf({Utc(10, 10, 0), Utc(10.01, 10, 60), Utc(10.01, 10, 120)}, &opens);
  ASSERT_TRUE(path.At(kDay + 30 * kSecond));
  const std::optional<TargetState> still = path.At(kDay + 90 * kSecond);
  ASSERT_TRUE(still);
  EXPECT_EQ(still->speedKnots, 0);
  EXPECT_NEAR(still->courseDegrees, 0, 1e-3);  // AIS carries a tenth of a degree
  path.Restart();
  ASSERT_TRUE(path.At(kDay + 10 * kSecond));
  EXPECT_EQ(opens, 2);
}

TEST(TargetPath, ATrackWithoutTimesHasNoFirstMoment) {
  SourcePoint untimed = At(1, 1, 0, kMissingField);
  TargetPath path = PathOf({untimed, untimed});
  EXPECT_FALSE(path.First());
  EXPECT_FALSE(path.At(kDay));
}

}  // namespace
