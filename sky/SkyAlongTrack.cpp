#include "sky/SkyAlongTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sky/Constellation.h"
#include "sky/Dilution.h"
#include "sky/LocalFrame.h"
#include "sky/SightAngles.h"

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kSecondsPerDay = 86400;

// The largest difference (radians) the series carry a sine and cosine by; beyond it the
// reference is worked out anew. The first terms they leave out are below 1e-19 there. The
// satellites' angle grows by it in about 340 s, the Earth's in 690 s.
constexpr double kLargestStep = 0.05;

// Where the fast way leaves the place to SkyAt: a height (metres) at which a satellite could be
// near (the bound on the line of sight takes the receiver well below the orbits), and a longitude
// beyond any track's.
constexpr double kHighestAltitude = 1e6;
constexpr double kWidestLongitude = 360;

// How far a satellite's elevation's sine may move before the satellites are all placed anew, and
// how fast it can: a satellite moves at most 5.9 km/s in the Earth-fixed frame (3.9 along its orbit
// and 1.9 with the Earth's turn under it), the receiver by at most 7.4e6 m (the Earth's largest
// radius of curvature and kHighestAltitude) a radian of latitude or longitude and by its change of
// height; its unit line of sight turns by at most twice either over the range (over 19,200 km),
// and the up of its frame by the latitude's and longitude's changes.
constexpr double kWatchBand = 0.02;
constexpr double kSinePerSecond = 7e-4;
constexpr double kSinePerRadian = 2;
constexpr double kSinePerMetre = 2e-7;

// The sine and cosine of |d| <= kLargestStep, to an ulp or two: their Taylor series to d^9.
void SmallSinCos(double d, double& sine, double& cosine) {
  const double d2 = d * d;
  sine = d * (1 - d2 * (1.0 / 6) *
                      (1 - d2 * (1.0 / 20) * (1 - d2 * (1.0 / 42) * (1 - d2 * (1.0 / 72)))));
  cosine = 1 - d2 * 0.5 * (1 - d2 * (1.0 / 12) * (1 - d2 * (1.0 / 30) * (1 - d2 * (1.0 / 56))));
}

// The arc sine of |x| <= kLargestStep, to an ulp or two: its Taylor series to x^9.
double SmallArcSine(double x) {
  const double x2 = x * x;
  return x * (1 + x2 * (1.0 / 6 + x2 * (3.0 / 40 + x2 * (5.0 / 112 + x2 * (35.0 / 1152)))));
}

// The cosine and sine of a + d from those of a and those of d.
void Added(double cosA, double sinA, double cosD, double sinD, double& cosSum, double& sinSum) {
  cosSum = cosA * cosD - sinA * sinD;
  sinSum = sinA * cosD + cosA * sinD;
}

// Whether `value` (0 or more, below 2^31) is within `margin` of a whole number's half, where
// rounding it to the nearest whole number (halves away from zero, as every field here is rounded)
// changes.
bool NearHalf(double value, double margin) {
  const double fraction = value - static_cast<double>(static_cast<int>(value));
  return !(std::fabs(fraction - 0.5) > margin);
}

// Whether `value` (0 or more, below 2^31) is within `margin` / `over` of a whole number's half,
// without the division.
bool NearHalfOver(double value, double margin, double over) {
  const double fraction = value - static_cast<double>(static_cast<int>(value));
  return !(std::fabs(fraction - 0.5) * over > margin);
}

// Whether a dilution's hundredths, as the sentences write them, may differ between `dop` and a
// value within `squareError` / (2 dop) of it (`squareError` a bound on its square's error), or
// within some ulps of rounding.
bool DopNearEdge(double dop, double squareError) {
  // The cap of 99.99 and the geometries that reach it are SkyAt's.
  if (!(dop < 99)) return true;
  const double hundredths = dop * 100;
  const double fraction = hundredths - static_cast<double>(static_cast<int>(hundredths));
  // Without a division: the distance to the edge times the dilution against the error times it.
  return !(std::fabs(fraction - 0.5) * dop > 50 * squareError + dop * (dop * 1e-12 + 1e-9));
}

}  // namespace

Sky SkyAlongTrack::At(double latitude, double longitude, double altitudeMetres, DayNumberTime utc,
                      double maskDegrees, SkyDetail detail) {
  ++fixes_;
  const double seconds = (utc - kConstellationEpoch) * kSecondsPerDay;
  const bool usable = maskDegrees >= 0 && maskDegrees <= 90 && std::fabs(latitude) <= 90 &&
                      std::fabs(longitude) <= kWidestLongitude &&
                      std::fabs(altitudeMetres) <= kHighestAltitude && std::isfinite(seconds);
  Sky sky;
  if (!usable || !Near(latitude, longitude, altitudeMetres, seconds, maskDegrees,
                       detail == SkyDetail::Angles, sky)) {
    ++exactFixes_;
    sky = SkyAt(latitude, longitude, altitudeMetres, utc, maskDegrees, detail);
  }
  return sky;
}

bool SkyAlongTrack::Near(double latitude, double longitude, double altitudeMetres, double seconds,
                         double maskDegrees, bool angles, Sky& sky) {
  // The constellation's two angles exactly as SkyAt has them; their sines and cosines from the
  // reference's by the difference.
  const ConstellationTurns turns = ConstellationTurnsAt(seconds);
  double travelledStep = turns.travelled - turns_.travelled;
  double turnedStep = turns.turned - turns_.turned;
  if (!turns_.known || !(std::fabs(travelledStep) <= kLargestStep) ||
      !(std::fabs(turnedStep) <= kLargestStep)) {
    turns_ = {true,
              turns.travelled,
              turns.turned,
              std::cos(turns.travelled),
              std::sin(turns.travelled),
              std::cos(turns.turned),
              std::sin(turns.turned)};
    travelledStep = turnedStep = 0;
  }
  double stepCos, stepSin, travelledCos, travelledSin, turnedCos, turnedSin;
  SmallSinCos(travelledStep, stepSin, stepCos);
  Added(turns_.travelledCos, turns_.travelledSin, stepCos, stepSin, travelledCos, travelledSin);
  SmallSinCos(turnedStep, stepSin, stepCos);
  Added(turns_.turnedCos, turns_.turnedSin, stepCos, stepSin, turnedCos, turnedSin);

  // The place's latitude and longitude: from the reference's by the difference.
  const double phi = latitude * kRadiansPerDegree, lambda = longitude * kRadiansPerDegree;
  if (!place_.known || !(std::fabs(phi - place_.phi) <= kLargestStep) ||
      !(std::fabs(lambda - place_.lambda) <= kLargestStep)) {
    place_ = {true, phi, lambda, std::sin(phi), std::cos(phi), std::sin(lambda), std::cos(lambda)};
  }
  double sinPhi, cosPhi, sinLambda, cosLambda;
  SmallSinCos(phi - place_.phi, stepSin, stepCos);
  Added(place_.cosPhi, place_.sinPhi, stepCos, stepSin, cosPhi, sinPhi);
  SmallSinCos(lambda - place_.lambda, stepSin, stepCos);
  Added(place_.cosLambda, place_.sinLambda, stepCos, stepSin, cosLambda, sinLambda);

  if (!maskKnown_ || maskDegrees != mask_) {
    // As SkyAt has it: a hair low, the elevation deciding just above it.
    maskKnown_ = true;
    mask_ = maskDegrees;
    maskSine_ = std::sin(maskDegrees / kSkyDegreesPerRadian) - 1e-9;
  }

  PlaneTurns planes;
  PlanesOfTurns(travelledCos, travelledSin, turnedCos, turnedSin, planes);
  const LocalFrame frame = LocalFrameOf(sinPhi, cosPhi, sinLambda, cosLambda, altitudeMetres);

  // Which satellites to place: those the watch left, or all of them when its bound has grown
  // past its band (or the mask is another).
  const double drift =
      kSinePerSecond * std::fabs(seconds - watch_.seconds) +
      kSinePerRadian * (std::fabs(phi - watch_.phi) + std::fabs(lambda - watch_.lambda)) +
      kSinePerMetre * std::fabs(altitudeMetres - watch_.altitudeMetres);
  const bool renew = !watch_.known || !(drift <= kWatchBand) || watch_.mask != maskDegrees;
  int placing[kConstellationSize];
  int placed = 0;
  if (renew) {
    for (int i = 0; i < kConstellationSize; ++i) placing[placed++] = i;
  } else {
    for (int w = 0; w < watch_.count; ++w) placing[placed++] = watch_.satellites[w];
  }

  // Their lines of sight, each step over all of them at once (a loop without exits, which the
  // compiler runs on several satellites at a time).
  double uCos[kConstellationSize], uSin[kConstellationSize];
  double nodeCos[kConstellationSize], nodeSin[kConstellationSize];
  for (int c = 0; c < placed; ++c) {
    const int k = placing[c] / kSlotsPerPlane, j = placing[c] % kSlotsPerPlane;
    // j quarter turns on from slot 0.
    const double slotCos = planes.slotCos[k], slotSin = planes.slotSin[k];
    uCos[c] = j == 0 ? slotCos : j == 1 ? -slotSin : j == 2 ? -slotCos : slotSin;
    uSin[c] = j == 0 ? slotSin : j == 1 ? slotCos : j == 2 ? -slotSin : -slotCos;
    nodeCos[c] = planes.nodeCos[k];
    nodeSin[c] = planes.nodeSin[k];
  }
  double east[kConstellationSize], north[kConstellationSize], up[kConstellationSize];
  const double acrossCos = planes.inclinationCos, acrossSin = planes.inclinationSin;
  for (int c = 0; c < placed; ++c) {
    const double across = uSin[c] * acrossCos;
    const double dx =
        kOrbitRadiusMetres * (uCos[c] * nodeCos[c] - across * nodeSin[c]) - frame.origin.x;
    const double dy =
        kOrbitRadiusMetres * (uCos[c] * nodeSin[c] + across * nodeCos[c]) - frame.origin.y;
    const double dz = kOrbitRadiusMetres * uSin[c] * acrossSin - frame.origin.z;
    const double perMetre = 1 / std::sqrt(dx * dx + dy * dy + dz * dz);
    east[c] = (dx * frame.east.x + dy * frame.east.y) * perMetre;
    north[c] = (dx * frame.north.x + dy * frame.north.y + dz * frame.north.z) * perMetre;
    up[c] = (dx * frame.up.x + dy * frame.up.y + dz * frame.up.z) * perMetre;
  }
  if (renew) {
    // Those the band's drift cannot bring up to the mask are left out until the next renewal.
    watch_ = {true, seconds, phi, lambda, altitudeMetres, maskDegrees, 0, {}};
    std::fill(std::begin(angles_.known), std::end(angles_.known), false);
    for (int c = 0; c < placed; ++c)
      if (up[c] >= maskSine_ - kWatchBand - 1e-9) watch_.satellites[watch_.count++] = placing[c];
  }

  const double margin = kSafety * kLineError;
  // SkyAt's line between in view and not: below maskSine_ out, from 2e-9 above it in (its
  // elevation then always at the mask or above), the elevation deciding between. Up to `margin`
  // beyond either side is SkyAt's to decide.
  const double below = maskSine_ - margin, above = maskSine_ + 2e-9 + margin;
  int order[kConstellationSize];  // of the placed ones, highest first
  int count = 0;
  for (int c = 0; c < placed; ++c) {
    const double z = up[c];
    if (z < below) continue;
    if (!(z > above)) return false;
    int at = count++;
    for (; at > 0 && up[order[at - 1]] < z; --at) order[at] = order[at - 1];
    order[at] = c;
  }
  // The order, highest first, is printed (GSV) and cuts the twelve used: each neighbour further
  // apart than both their errors.
  for (int s = 1; s < count; ++s)
    if (!(up[order[s - 1]] - up[order[s]] > 2 * margin)) return false;

  const double elevationMargin = 2 * margin * kSkyDegreesPerRadian;
  Vector3 usedLines[kMaxUsedSatellites];
  for (int s = 0; s < count; ++s) {
    const int c = order[s];
    const Vector3 line{east[c], north[c], up[c]};
    SatelliteInView& satellite = sky.inView[s];
    satellite.prn = placing[c] + 1;
    satellite.used = s < kMaxUsedSatellites;
    if (satellite.used) usedLines[s] = line;
    if (!angles) continue;
    const double horizontal = std::sqrt(line.x * line.x + line.y * line.y);
    Angled(placing[c], line, horizontal, satellite);
    // The direction of the horizontal part turns by up to its error over its length.
    if (!(satellite.elevation >= maskDegrees) || NearHalf(satellite.elevation, elevationMargin) ||
        NearHalfOver(satellite.azimuth, elevationMargin, horizontal) ||
        NearHalf(SignalOfSine(line.z), 30 * margin))
      return false;
    satellite.snr = RoundedSignal(line.z);
  }
  sky.inViewCount = count;
  sky.usedCount = count < kMaxUsedSatellites ? count : kMaxUsedSatellites;
  if (sky.usedCount < 4) return true;

  // The dilutions, and DilutionOf's decisions each clear of its edge. Each entry of the Schur
  // complement S sums two products of components a satellite, and its count's share of the sums'
  // products: each out by at most 4 count times a component's error. Every entry of S is at most
  // its trace (3 t, S being positive semidefinite), so a cofactor (two products) is out by at most
  // 12 t times that, and the determinant (six products of three) by 162 t^2 times it: bounds
  // loose enough for the decisions near a singular geometry only.
  const DilutionGeometry g = GeometryOf(usedLines, sky.usedCount);
  const double entryError = 4 * sky.usedCount * margin;
  const double cofactorError = 12 * g.trace * entryError;
  const double determinantError = 162 * g.trace * g.trace * entryError;
  const double singular = kSingular * g.trace * g.trace * g.trace;
  if (g.determinant < singular - determinantError) return true;
  if (!(g.determinant > singular + determinantError)) return false;
  const double least = std::min(g.c11, std::min(g.c22, g.c33));
  if (least < -cofactorError) return true;
  if (!(least > cofactorError)) return false;
  const double perDeterminant = 1 / g.determinant;
  const double east2 = g.c11 * perDeterminant, north2 = g.c22 * perDeterminant,
               up2 = g.c33 * perDeterminant;
  sky.hdop = std::sqrt(east2 + north2);
  sky.vdop = std::sqrt(up2);
  sky.pdop = std::sqrt(east2 + north2 + up2);
  // The dilutions' squares are the diagonal of Q = S^-1, and S out by E moves Q by Q E Q (to the
  // first order; a little more for the rest while Q E is small): each diagonal entry by at most
  // |Q|^2 |E|, |Q| no larger than its trace (PDOP squared) and |E| than 3 times the entries'
  // error: HDOP's square by two such, VDOP's by one, PDOP's by three.
  const double q = east2 + north2 + up2;
  const double sError = 3 * entryError;
  if (!(q * sError < 0.01)) return false;
  const double qError = 1.02 * q * q * sError;
  if (DopNearEdge(sky.hdop, 2 * qError) || DopNearEdge(sky.vdop, qError) ||
      DopNearEdge(sky.pdop, 3 * qError))
    return false;
  sky.dopKnown = true;
  return true;
}

void SkyAlongTrack::Angled(int index, const Vector3& line, double horizontal,
                           SatelliteInView& satellite) {
  Angles& a = angles_;
  if (a.known[index] && horizontal > 1e-6) {
    // sin(e - e0) = sin e cos e0 - cos e sin e0, and the same of the azimuths, the horizontal
    // part's direction (east over its length the sine, north the cosine).
    const double elevationStep = line.z * a.horizontal[index] - a.upSine[index] * horizontal;
    const double perHorizontal = 1 / horizontal;
    const double azimuthSine = line.x * perHorizontal, azimuthCosine = line.y * perHorizontal;
    const double azimuthStep =
        azimuthSine * a.azimuthCosine[index] - azimuthCosine * a.azimuthSine[index];
    const double alike =
        azimuthCosine * a.azimuthCosine[index] + azimuthSine * a.azimuthSine[index];
    if (std::fabs(elevationStep) <= kLargestStep && std::fabs(azimuthStep) <= kLargestStep &&
        alike > 0) {
      satellite.elevation =
          (a.elevation[index] + SmallArcSine(elevationStep)) * kSkyDegreesPerRadian;
      double azimuth = (a.azimuth[index] + SmallArcSine(azimuthStep)) * kSkyDegreesPerRadian;
      if (azimuth < 0) azimuth += 360;
      if (azimuth >= 360) azimuth -= 360;
      satellite.azimuth = azimuth;
      return;
    }
  }
  satellite.elevation = ElevationDegrees(line, horizontal);
  satellite.azimuth = AzimuthDegrees(line, horizontal);
  a.known[index] = horizontal > 1e-6;
  a.elevation[index] = satellite.elevation / kSkyDegreesPerRadian;
  a.upSine[index] = line.z;
  a.horizontal[index] = horizontal;
  a.azimuth[index] = satellite.azimuth / kSkyDegreesPerRadian;
  a.azimuthSine[index] = line.x / horizontal;
  a.azimuthCosine[index] = line.y / horizontal;
}
