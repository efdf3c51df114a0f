/*
 * Checks great-circle distance and course, and the elapsed time and speed reckoned from two track
 * points. Tables hold ordinary legs together with poles, antipodes and coincident points, and a
 * further test feeds coordinates at the limits of double. The expected values rest on a sphere
 * where one minute of arc is 1852 m.
 */
#include "track/Motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Exceptions.h"
#include "track/GreatCircle.h"

namespace {

constexpr double kMinute = 1.0 / 60;
constexpr double kHalfWayRound = 20001600;  // 10800 nautical miles of 1852 m

struct Leg {
  double latitude1, longitude1, latitude2, longitude2;
};

std::string Describe(const Leg& leg) {
  return "(" + std::to_string(leg.latitude1) + ", " + std::to_string(leg.longitude1) + ") -> (" +
         std::to_string(leg.latitude2) + ", " + std::to_string(leg.longitude2) + ")";
}

double Distance(const Leg& leg) {
  return GreatCircleDistance(leg.latitude1, leg.longitude1, leg.latitude2, leg.longitude2);
}

double Course(const Leg& leg) {
  return GreatCircleCourse(leg.latitude1, leg.longitude1, leg.latitude2, leg.longitude2);
}

}  // namespace

TEST(GreatCircle, DistanceAndCourse) {
  struct Case {
    Leg leg;
    double distance, course;
  };
  const Case cases[] = {
      {{51.5, -1.25, 51.5, -1.25}, 0, 0},
      {{0, 0, 0, 0}, 0, 0},
      {{0, 0, kMinute, 0}, 1852, 0},
      {{0, 0, -kMinute, 0}, 1852, 180},
      {{0, 0, 0, -kMinute}, 1852, 270},
      {{0, 0, 0, kMinute}, 1852, 90},
      {{45, 7, 45 + kMinute, 7}, 1852, 0},
      {{-45, 0, 45, 0}, 10000800, 0},
      {{50, 10, 50, 20}, 713733.041681849, 86.1657590415999},
      {{50, 20, 50, 10}, 713733.041681849, 360 - 86.1657590415999},
      // Coordinates that add up to 0 are no reason to stand still.
      {{10, -10, -10, 10}, 3134927.2764682723, 134.5614514132577},
      {{1, -1, -1, 1}, 314286.8433699982, 134.99563645534485},
      // Rounding puts the haversine of these just above 1, or (latitudes past a pole naming the
      // same place) just below 0.
      {{82, 177, -82, 357}, kHalfWayRound, 90},
      {{91, 0, 89, 180}, 0, 0},
      {{135, 0, 45, 180}, 0, 0},
      // From a pole every way is south or north; points too close for an angle have no course.
      {{90, 0, 89, 0}, 111120, 180},
      {{90, 0, 89, 45}, 111120, 180},
      {{90, 10, 90, 20}, 0, 180},
      {{-90, 0, -89, 100}, 111120, 0},
      {{0, 0, 1e-300, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.leg));
    // The relative part allows 2 cm on half the way round; the fixed part keeps a tolerance where
    // the distance is 0.
    EXPECT_NEAR(Distance(c.leg), c.distance, 1e-9 * c.distance + 1e-6);
    // The comparison does not wrap: a course just below 360 fails where 0 is expected.
    EXPECT_NEAR(Course(c.leg), c.course, 1e-6);
    GreatCircleLeg both =
        GreatCircle(c.leg.latitude1, c.leg.longitude1, c.leg.latitude2, c.leg.longitude2);
    // Exact equality: the combined call must give the very same doubles as the two separate ones.
    EXPECT_EQ(both.distance, Distance(c.leg));
    EXPECT_EQ(both.course, Course(c.leg));
  }
}

TEST(GreatCircle, AnyFiniteCoordinatesGiveAnAnswer) {
  const Leg legs[] = {
      {1e300, -1e300, -1e300, 1e300},
      {1.7976931348623157e308, 0, -1.7976931348623157e308, 0},
      {1e300, 0, 0, 0},
      {0, -1.7976931348623157e308, 0, 1.7976931348623157e308},
      {-777777, -777, 51.5, -1.25},
      {4.9406564584124654e-324, 0, 0, 0},
  };
  for (const Leg& leg : legs) {
    SCOPED_TRACE(Describe(leg));
    // EInvalidOp counts as an answer for such coordinates; another exception fails the test. If
    // Distance throws it, the course of that leg is not checked.
    try {
      double distance = Distance(leg);
      double course = Course(leg);
      // A NaN fails too, since its comparisons are false. The extra metre is for rounding.
      EXPECT_TRUE(distance >= 0 && distance <= kHalfWayRound + 1) << distance;
      EXPECT_TRUE(course >= 0 && course <= 360) << course;
    } catch (const EInvalidOp&) {
    }
  }
}

TEST(Motion, ElapsedSecondsAndSpeed) {
  EXPECT_DOUBLE_EQ(ElapsedSeconds(36526, 36526.5), 43200);
  EXPECT_DOUBLE_EQ(ElapsedSeconds(36526.5, 36526), -43200);
  // The difference itself, 2e308, is beyond the largest double, about 1.8e308. In the next line
  // the difference fits, but 1e306 days times 86400 does not.
  EXPECT_THROW(ElapsedSeconds(-1e308, 1e308), EOverflow);
  EXPECT_THROW(ElapsedSeconds(0, 1e306), EOverflow);

  struct Case {
    double distance, elapsed, speed;
  };
  // 100 m in 10 s is 10 m/s, times 1.943844492 gives 19.43844492 knots, and the sign of the
  // elapsed time does not matter. Times shorter than 1/180000 s, about 5.6 microseconds, count as
  // no time and give 0; exactly that time still gives a speed.
  const Case cases[] = {
      {100, 10, 19.43844492},
      {100, -10, 19.43844492},
      {100, 0, 0},
      {0, 10, 0},
      {1, 0.99 / 180000, 0},
      {1, -0.99 / 180000, 0},
      {1, 1.0 / 180000, 180000 * 1.943844492},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " m in " + std::to_string(c.elapsed) + " s");
    EXPECT_DOUBLE_EQ(SpeedKnots(c.distance, c.elapsed), c.speed);
  }
}

TEST(Motion, ComputeMotionFromThePreviousPoint) {
  // One minute of latitude south in 10 s: 1852 m at 185.2 m/s, about 360 knots. The expected
  // distance leaves the altitudes out.
  const TrackPoint previous{0, 0, -777, 36526};
  const TrackPoint current{-kMinute, 0, 100, 36526 + 10.0 / 86400};
  Motion motion = ComputeMotion(previous, current);
  // A day number near 36526 holds its time to about a microsecond.
  EXPECT_NEAR(motion.elapsed, 10, 1e-5);
  EXPECT_NEAR(motion.course, 180, 1e-6);
  EXPECT_NEAR(motion.distance, 1852, 1e-6);
  EXPECT_NEAR(motion.speed, 185.2 * 1.943844492, 1e-4);

  // The same point twice has no elapsed time, and the speed must come out as 0, not as a division
  // by zero.
  Motion standing = ComputeMotion(current, current);
  EXPECT_EQ(standing.elapsed, 0);
  EXPECT_EQ(standing.course, 0);
  EXPECT_EQ(standing.distance, 0);
  EXPECT_EQ(standing.speed, 0);
}
