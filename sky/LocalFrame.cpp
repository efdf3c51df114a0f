#include "sky/LocalFrame.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

}  // namespace

LocalFrame LocalFrameAt(double latitude, double longitude, double altitudeMetres) {
  const double phi = latitude * kRadiansPerDegree, lambda = longitude * kRadiansPerDegree;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
  return LocalFrameOf(sinPhi, cosPhi, sinLambda, cosLambda, altitudeMetres);
}

LocalFrame LocalFrameOf(double sinPhi, double cosPhi, double sinLambda, double cosLambda,
                        double altitudeMetres) {
  // The radius of curvature in the prime vertical.
  const double n = kSemiMajorAxis / std::sqrt(1 - kEccentricitySquared * sinPhi * sinPhi);
  LocalFrame frame{};
  frame.origin = {(n + altitudeMetres) * cosPhi * cosLambda,
                  (n + altitudeMetres) * cosPhi * sinLambda,
                  (n * (1 - kEccentricitySquared) + altitudeMetres) * sinPhi};
  frame.east = {-sinLambda, cosLambda, 0};
  frame.north = {-sinPhi * cosLambda, -sinPhi * sinLambda, cosPhi};
  frame.up = {cosPhi * cosLambda, cosPhi * sinLambda, sinPhi};
  return frame;
}
