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

}  // namespace

Sky SkyAt(double latitude, double longitude, double altitudeMetres, DayNumberTime utc,
          double maskDegrees) {
  ConstellationPositions positions;
  ConstellationAt((utc - kConstellationEpoch) * kSecondsPerDay, positions);
  const LocalFrame frame = LocalFrameAt(latitude, longitude, altitudeMetres);
  // The sine of the mask, a hair low: sines sort out the satellites well below it, and the
  // elevation itself decides at the edge.
  const double maskSine = std::sin(maskDegrees / kDegreesPerRadian) - 1e-9;

  // Those above the mask, highest first (ties in PRN order): an insertion into a short list.
  Sighting sightings[kConstellationSize];
  int count = 0;
  for (int i = 0; i < kConstellationSize; ++i) {
    const Vector3 d = positions[i] - frame.origin;
    const double range = std::sqrt(Dot(d, d));
    if (!(range > 0)) continue;
    const Vector3 line{Dot(d, frame.east) / range, Dot(d, frame.north) / range,
                       Dot(d, frame.up) / range};
    if (!(line.z >= maskSine)) continue;
    int at = count++;
    for (; at > 0 && sightings[at - 1].line.z < line.z; --at) sightings[at] = sightings[at - 1];
    sightings[at] = {i + 1, line};
  }

  Sky sky;
  Vector3 usedLines[kMaxUsedSatellites];
  for (int s = 0; s < count; ++s) {
    const Vector3& line = sightings[s].line;
    const double elevation = std::asin(std::fmin(line.z, 1.0)) * kDegreesPerRadian;
    if (!(elevation >= maskDegrees)) continue;
    double azimuth = std::atan2(line.x, line.y) * kDegreesPerRadian;
    if (azimuth < 0) azimuth += 360;
    if (azimuth >= 360) azimuth = 0;
    SatelliteInView& satellite = sky.inView[sky.inViewCount++];
    satellite.prn = sightings[s].prn;
    satellite.elevation = elevation;
    satellite.azimuth = azimuth;
    satellite.snr = static_cast<int>(std::lround(20 + 30 * line.z));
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
