/*
 * Computes the distance in metres and the initial course in degrees between two points given in
 * degrees, treating the earth as a sphere. Both functions settle identical points first, then
 * convert to radians and share the haversine central angle.
 */
#include "replay/GreatCircle.h"

#include <cmath>

#include "platform/Exceptions.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kNauticalMilesPerKilometre = 0.539956803455723;

struct Radians {
  double latitude1, longitude1, latitude2, longitude2;
};

Radians ToRadians(double latitude1, double longitude1, double latitude2, double longitude2) {
  return {latitude1 / kDegreesPerRadian, longitude1 / kDegreesPerRadian,
          latitude2 / kDegreesPerRadian, longitude2 / kDegreesPerRadian};
}

double Square(double x) { return x * x; }

// The central angle. Rounding can push the haversine a little outside [0, 1] for points nearly
// opposite each other, where the arcsine would have no value.
double CentralAngle(const Radians& r) {
  double a = Square(std::sin((r.latitude1 - r.latitude2) / 2)) +
             std::cos(r.latitude1) * std::cos(r.latitude2) *
                 Square(std::sin((r.longitude1 - r.longitude2) / 2));
  // NaN would pass both clamps below, since its comparisons are false.
  if (std::isnan(a)) throw EInvalidOp();
  if (a < 0) a = 0;
  if (a > 1) a = 1;
  return 2 * std::asin(std::sqrt(a));
}

bool SamePoint(double latitude1, double longitude1, double latitude2, double longitude2) {
  return latitude1 == latitude2 && longitude1 == longitude2;
}

}  // namespace

double GreatCircleDistance(double latitude1, double longitude1, double latitude2,
                           double longitude2) {
  if (SamePoint(latitude1, longitude1, latitude2, longitude2)) return 0;
  double c = CentralAngle(ToRadians(latitude1, longitude1, latitude2, longitude2));
  // Radians become arc minutes, one nautical mile each: a quarter circle gives 90 * 60 = 5400
  // miles, or about 10000800 metres.
  double nauticalMiles = c * 180 * 60 / kPi;
  return nauticalMiles * 1000 / kNauticalMilesPerKilometre;
}

double GreatCircleCourse(double latitude1, double longitude1, double latitude2, double longitude2) {
  if (SamePoint(latitude1, longitude1, latitude2, longitude2)) return 0;
  // At a pole the cosine in the divisor is nearly zero and rounding would decide the course, so it
  // is fixed: south from the north pole, north from the south pole.
  if (latitude1 == 90) return 180;
  if (latitude1 == -90) return 0;
  Radians r = ToRadians(latitude1, longitude1, latitude2, longitude2);
  double c = CentralAngle(r);
  double divisor = std::sin(c) * std::cos(r.latitude1);
  // Only for points too close to tell apart in the angle; no heading can be taken from them.
  if (divisor == 0) return 0;
  double w = (std::sin(r.latitude2) - std::sin(r.latitude1) * std::cos(c)) / divisor;
  // Rounding can carry the cosine slightly past 1 or -1, where acos gives NaN.
  if (w > 1) w = 1;
  if (w < -1) w = -1;
  // acos covers only 0 to 180 degrees, so a destination to the west takes the mirrored angle: from
  // (0, 0) to (0, -90), w is 0 and the course is 360 - 90 = 270.
  double course = std::sin(r.longitude1 - r.longitude2) > 0 ? kTwoPi - std::acos(w) : std::acos(w);
  return course * kDegreesPerRadian;
}
