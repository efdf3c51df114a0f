#include "sky/Sky.h"

#include <cmath>

#include "sky/Constellation.h"
#include "sky/Dilution.h"
#include "sky/LocalFrame.h"
#include "sky/SightAngles.h"

namespace {

constexpr double kDegreesPerRadian = kSkyDegreesPerRadian;
constexpr double kSecondsPerDay = 86400;

// A satellite above the mask before its angles are known: its PRN and its line of sight.
struct Sighting {
  int prn;
  Vector3 line;  // unit, east-north-up
};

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
        satellite.snr = RoundedSignal(line.z);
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
