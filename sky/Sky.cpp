#include "sky/Sky.h"

#include <cmath>
#include <numbers>

#include "sky/Constellation.h"
#include "sky/Dilution.h"
#include "sky/LocalFrame.h"

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kSecondsPerDay = 86400;

// A satellite above the mask before its angles are known: its PRN and its line of sight.
struct Sighting {
  int prn;
  Vector3 line;  // unit, east-north-up
};

// The angles of a unit line of sight (`horizontal` is the length of its east-north part), each
// from the arc sine of a component no larger than the other, where the arc sine is well
// conditioned (and cheaper than an arc tangent of two).
double ElevationDegrees(const Vector3& line, double horizontal) {
  if (line.z <= horizontal) return std::asin(line.z) * kDegreesPerRadian;
  return 90 - std::asin(horizontal) * kDegreesPerRadian;
}

// Clockwise from north, 0 up to but not including 360; 0 straight overhead.
double AzimuthDegrees(const Vector3& line, double horizontal) {
  if (!(horizontal > 0)) return 0;
  double azimuth;
  if (std::fabs(line.x) <= std::fabs(line.y)) {
    const double offNorth = std::asin(line.x / horizontal) * kDegreesPerRadian;
    azimuth = line.y >= 0 ? offNorth : 180 - offNorth;
  } else {
    const double offEast = std::asin(line.y / horizontal) * kDegreesPerRadian;
    azimuth = line.x > 0 ? 90 - offEast : 270 + offEast;
  }
  if (azimuth < 0) azimuth += 360;
  if (azimuth >= 360) azimuth -= 360;
  return azimuth;
}

// To the nearest whole number, halves away from zero.
int Rounded(double value) {
  return value >= 0 ? static_cast<int>(value + 0.5) : -static_cast<int>(0.5 - value);
}

}  // namespace

Sky SkyAt(double latitude, double longitude, double altitudeMetres, DayNumberTime utc,
          double maskDegrees, SkyDetail detail) {
  ConstellationPositions positions;
  ConstellationAt((utc - kConstellationEpoch) * kSecondsPerDay, positions);
  const LocalFrame frame = LocalFrameAt(latitude, longitude, altitudeMetres);
  // The sine of the mask, a hair low: sines sort out the satellites well below it, and the
  // elevation itself decides at the edge.
  const double maskSine = std::sin(maskDegrees / kDegreesPerRadian) - 1e-9;
  // A sine this far above the mask's is an elevation above the mask whatever the rounding of the
  // arc sine: only those between the two need their elevation to be decided.
  const double clearSine = maskSine + 2e-9;
  const bool angles = detail == SkyDetail::Angles;

  // Those above the mask, highest first (ties in PRN order): an insertion into a short list.
  Sighting sightings[kConstellationSize];
  int count = 0;
  for (int i = 0; i < kConstellationSize; ++i) {
    const Vector3 d = positions[i] - frame.origin;
    const double up = Dot(d, frame.up);
    // Below the horizon, and the mask is not: nothing more to know.
    if (up < 0 && maskDegrees >= 0) continue;
    const double range = std::sqrt(Dot(d, d));
    if (!(range > 0)) continue;
    const double perMetre = 1 / range;
    const Vector3 line{Dot(d, frame.east) * perMetre, Dot(d, frame.north) * perMetre,
                       up * perMetre};
    if (!(line.z >= maskSine)) continue;
    int at = count++;
    for (; at > 0 && sightings[at - 1].line.z < line.z; --at) sightings[at] = sightings[at - 1];
    sightings[at] = {i + 1, line};
  }

  Sky sky;
  Vector3 usedLines[kMaxUsedSatellites];
  for (int s = 0; s < count; ++s) {
    const Vector3& line = sightings[s].line;
    SatelliteInView& satellite = sky.inView[sky.inViewCount];
    if (angles || !(line.z >= clearSine)) {
      const double horizontal = std::sqrt(line.x * line.x + line.y * line.y);
      const double elevation = ElevationDegrees(line, horizontal);
      if (!(elevation >= maskDegrees)) continue;
      if (angles) {
        satellite.elevation = elevation;
        satellite.azimuth = AzimuthDegrees(line, horizontal);
        satellite.snr = Rounded(20 + 30 * line.z);
      }
    }
    ++sky.inViewCount;
    satellite.prn = sightings[s].prn;
    satellite.used = sky.usedCount < kMaxUsedSatellites;
    if (satellite.used) usedLines[sky.usedCount++] = line;
  }

  const Dilution dilution = DilutionOf(usedLines, sky.usedCount);
  sky.dopKnown = dilution.known;
  sky.pdop = dilution.pdop;
  sky.hdop = dilution.hdop;
  sky.vdop = dilution.vdop;
  return sky;
}
