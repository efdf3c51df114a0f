#include "track/GreatCircle.h"

#include <cmath>

#include "platform/Exceptions.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kNauticalMilesPerKilometre = 0.539956803455723;

double Square(double x) { return x * x; }

// The leg in radians, with the sines and cosines that the distance and the course share.
class Leg {
 public:
  Leg(double latitude1, double longitude1, double latitude2, double longitude2)
      : latitude1_(latitude1 / kDegreesPerRadian),
        longitude1_(longitude1 / kDegreesPerRadian),
        latitude2_(latitude2 / kDegreesPerRadian),
        longitude2_(longitude2 / kDegreesPerRadian),
        cosLatitude1_(std::cos(latitude1_)),
        angle_(CentralAngle()) {}

  double Distance() const {
    double nauticalMiles = angle_ * 180 * 60 / kPi;
    return nauticalMiles * 1000 / kNauticalMilesPerKilometre;
  }

  double Course() const {
    double divisor = std::sin(angle_) * cosLatitude1_;
    // Only for points too close to tell apart in the angle; no heading can be taken from them.
    if (divisor == 0) return 0;
    double w = (std::sin(latitude2_) - std::sin(latitude1_) * std::cos(angle_)) / divisor;
    if (w > 1) w = 1;
    if (w < -1) w = -1;
    double course = std::sin(longitude1_ - longitude2_) > 0 ? kTwoPi - std::acos(w) : std::acos(w);
    return course * kDegreesPerRadian;
  }

 private:
  // Rounding can push the haversine a little outside [0, 1] for points nearly opposite each
  // other, where the arcsine would have no value.
  double CentralAngle() const {
    double a =
        Square(std::sin((latitude1_ - latitude2_) / 2)) +
        cosLatitude1_ * std::cos(latitude2_) * Square(std::sin((longitude1_ - longitude2_) / 2));
    if (std::isnan(a)) throw EInvalidOp();
    if (a < 0) a = 0;
    if (a > 1) a = 1;
    return 2 * std::asin(std::sqrt(a));
  }

  double latitude1_, longitude1_, latitude2_, longitude2_;
  double cosLatitude1_;
  double angle_;
};

bool SamePoint(double latitude1, double longitude1, double latitude2, double longitude2) {
  return latitude1 == latitude2 && longitude1 == longitude2;
}

// Every way from the north pole is south, every way from the south pole north.
bool FromPole(double latitude1, double& course) {
  if (latitude1 == 90) {
    course = 180;
    return true;
  }
  if (latitude1 == -90) {
    course = 0;
    return true;
  }
  return false;
}

}  // namespace

double GreatCircleDistance(double latitude1, double longitude1, double latitude2,
                           double longitude2) {
  if (SamePoint(latitude1, longitude1, latitude2, longitude2)) return 0;
  return Leg(latitude1, longitude1, latitude2, longitude2).Distance();
}

double GreatCircleCourse(double latitude1, double longitude1, double latitude2, double longitude2) {
  double course = 0;
  if (SamePoint(latitude1, longitude1, latitude2, longitude2)) return 0;
  if (FromPole(latitude1, course)) return course;
  return Leg(latitude1, longitude1, latitude2, longitude2).Course();
}

GreatCircleLeg GreatCircle(double latitude1, double longitude1, double latitude2,
                           double longitude2) {
  GreatCircleLeg result;
  if (SamePoint(latitude1, longitude1, latitude2, longitude2)) return result;
  Leg leg(latitude1, longitude1, latitude2, longitude2);
  if (!FromPole(latitude1, result.course)) result.course = leg.Course();
  result.distance = leg.Distance();
  return result;
}

LatLon GreatCirclePoint(double latitude1, double longitude1, double latitude2, double longitude2,
                        double fraction) {
  // On unit vectors: the point between them on their plane, at its share of the angle.
  const double phi1 = latitude1 / kDegreesPerRadian, lambda1 = longitude1 / kDegreesPerRadian;
  const double phi2 = latitude2 / kDegreesPerRadian, lambda2 = longitude2 / kDegreesPerRadian;
  const double a[3] = {std::cos(phi1) * std::cos(lambda1), std::cos(phi1) * std::sin(lambda1),
                       std::sin(phi1)};
  const double b[3] = {std::cos(phi2) * std::cos(lambda2), std::cos(phi2) * std::sin(lambda2),
                       std::sin(phi2)};
  const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                           a[0] * b[1] - a[1] * b[0]};
  const double sinAngle = std::sqrt(Square(cross[0]) + Square(cross[1]) + Square(cross[2]));
  const double angle = std::atan2(sinAngle, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
  if (sinAngle < 1e-15) return {latitude1, longitude1};
  const double wa = std::sin((1 - fraction) * angle) / sinAngle;
  const double wb = std::sin(fraction * angle) / sinAngle;
  const double p[3] = {wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2]};
  return {std::atan2(p[2], std::hypot(p[0], p[1])) * kDegreesPerRadian,
          std::atan2(p[1], p[0]) * kDegreesPerRadian};
}
