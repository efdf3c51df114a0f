#pragma once
// A satellite's angles and signal from its unit line of sight, as the sentences' sky has them.
#include <cmath>
#include <numbers>

#include "sky/Vector3.h"

inline constexpr double kSkyDegreesPerRadian = 180 / std::numbers::pi;

// The angles of a unit line of sight (`horizontal` is the length of its east-north part), each
// from the arc sine of a component no larger than the other, where the arc sine is well
// conditioned (and cheaper than an arc tangent of two).
inline double ElevationDegrees(const Vector3& line, double horizontal) {
  if (line.z <= horizontal) return std::asin(line.z) * kSkyDegreesPerRadian;
  return 90 - std::asin(horizontal) * kSkyDegreesPerRadian;
}

// Clockwise from north, 0 up to but not including 360; 0 straight overhead.
inline double AzimuthDegrees(const Vector3& line, double horizontal) {
  if (!(horizontal > 0)) return 0;
  double azimuth;
  if (std::fabs(line.x) <= std::fabs(line.y)) {
    const double offNorth = std::asin(line.x / horizontal) * kSkyDegreesPerRadian;
    azimuth = line.y >= 0 ? offNorth : 180 - offNorth;
  } else {
    const double offEast = std::asin(line.y / horizontal) * kSkyDegreesPerRadian;
    azimuth = line.x > 0 ? 90 - offEast : 270 + offEast;
  }
  if (azimuth < 0) azimuth += 360;
  if (azimuth >= 360) azimuth -= 360;
  return azimuth;
}

// The signal's unrounded value for a line of sight `upSine` above the horizon (its elevation's
// sine), dB-Hz.
inline double SignalOfSine(double upSine) { return 20 + 30 * upSine; }

// That signal to the nearest whole number, halves away from zero.
inline int RoundedSignal(double upSine) {
  const double value = SignalOfSine(upSine);
  return value >= 0 ? static_cast<int>(value + 0.5) : -static_cast<int>(0.5 - value);
}
