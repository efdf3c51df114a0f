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

// How far `value` (below 2^51 in size) is from the nearest whole number's half, where rounding it
// to the nearest whole number (halves away from zero, as every field here is rounded) changes;
// NaN for NaN. Adding and taking away 2^52 rounds it to the nearest whole number (in the default
// rounding, which nothing here changes) without a conversion.
double FromHalf(double value) {
  const double whole = (value + 0x1p52) - 0x1p52;
  return 0.5 - std::fabs(value - whole);
}

// The smaller and the larger of two, by value: std::min's reference to one of two temporaries
// keeps a loop from running on several at once.
double Least(double a, double b) { return b < a ? b : a; }
double Most(double a, double b) { return a < b ? b : a; }

// Whether `value` is within `margin` of a whole number's half.
bool NearHalf(double value, double margin) { return !(FromHalf(value) > margin); }

// Whether `value` is within `margin` / `over` of a whole number's half, without the division.
bool NearHalfOver(double value, double margin, double over) {
  return !(FromHalf(value) * over > margin);
}

// Whether a dilution's hundredths, as the sentences write them, may differ between `dop` and a
// value within `squareError` / (2 dop) of it (`squareError` a bound on its square's error), or
// within some ulps of rounding.
bool DopNearEdge(double dop, double squareError) {
  // Written 99.99 from 99.995 up (its hundredths rounded to 10,000 or more, then capped), as all
  // the values near it are: the poor geometries of a high mask.
  if (dop > 99.995 && dop * (dop - 99.995) > squareError + dop * dop * 1e-12) return false;
  if (!(dop < 99)) return true;
  // Without a division: the distance to the edge times the dilution against the error times it.
  return !(FromHalf(dop * 100) * dop > 50 * squareError + dop * (dop * 1e-12 + 1e-9));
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

  Vector3 usedLines[kMaxUsedSatellites];
  for (int s = 0; s < count; ++s) {
    const int c = order[s];
    SatelliteInView& satellite = sky.inView[s];
    satellite.prn = placing[c] + 1;
    satellite.used = s < kMaxUsedSatellites;
    if (satellite.used) usedLines[s] = {east[c], north[c], up[c]};
  }
  if (angles && !AnglesOf(order, count, placing, east, north, up, maskDegrees, margin, sky))
    return false;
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

bool SkyAlongTrack::AnglesOf(const int* order, int count, const int* placing, const double* east,
                             const double* north, const double* up, double maskDegrees,
                             double margin, Sky& sky) {
  // The lines in the sky's order, each with its satellite's angles of a fix before.
  Angles& a = angles_;
  double x[kConstellationSize], y[kConstellationSize], z[kConstellationSize];
  double known[kConstellationSize], elevation0[kConstellationSize], upSine0[kConstellationSize],
      horizontal0[kConstellationSize], azimuth0[kConstellationSize],
      azimuthSine0[kConstellationSize], azimuthCosine0[kConstellationSize];
  for (int s = 0; s < count; ++s) {
    const int c = order[s], i = placing[c];
    x[s] = east[c];
    y[s] = north[c];
    z[s] = up[c];
    known[s] = a.known[i] ? 1 : 0;
    elevation0[s] = a.elevation[i];
    upSine0[s] = a.upSine[i];
    horizontal0[s] = a.horizontal[i];
    azimuth0[s] = a.azimuth[i];
    azimuthSine0[s] = a.azimuthSine[i];
    azimuthCosine0[s] = a.azimuthCosine[i];
  }
  // From the angles of before, for all at once: sin(e - e0) = sin e cos e0 - cos e sin e0 (its
  // cosine to tell the small angle from one near a half turn), the same of the azimuths, the
  // horizontal part's direction (east over its length the sine, north the cosine). A value a
  // hair from its edge is SkyAt's; the direction of the horizontal part turns by up to its
  // error over its length.
  const double elevationMargin = 2 * margin * kSkyDegreesPerRadian;
  // Each satellite's angles, how far the farthest of its two steps is and whether each of them is
  // under a quarter turn (the least of their cosines, and of its line's horizontal length, above
  // 0), and the least room any of its values has from its edge: numbers only, no branches, so
  // that one loop runs on several satellites at once. A carried satellite's numbers are finite.
  double horizontal[kConstellationSize], elevation[kConstellationSize], azimuth[kConstellationSize],
      farthest[kConstellationSize], least[kConstellationSize], room[kConstellationSize];
  for (int s = 0; s < count; ++s) {
    const double h = std::sqrt(x[s] * x[s] + y[s] * y[s]);
    const double perHorizontal = 1 / h;
    const double elevationStep = z[s] * horizontal0[s] - upSine0[s] * h;
    const double elevationAlike = h * horizontal0[s] + z[s] * upSine0[s];
    const double azimuthSine = x[s] * perHorizontal, azimuthCosine = y[s] * perHorizontal;
    const double azimuthStep = azimuthSine * azimuthCosine0[s] - azimuthCosine * azimuthSine0[s];
    const double azimuthAlike = azimuthCosine * azimuthCosine0[s] + azimuthSine * azimuthSine0[s];
    const double e = (elevation0[s] + SmallArcSine(elevationStep)) * kSkyDegreesPerRadian;
    double az = (azimuth0[s] + SmallArcSine(azimuthStep)) * kSkyDegreesPerRadian;
    // A turn added or taken away by adding a chosen constant.
    az += az < 0 ? 360.0 : 0.0;
    az -= az >= 360 ? 360.0 : 0.0;
    horizontal[s] = h;
    elevation[s] = e;
    azimuth[s] = az;
    farthest[s] = Most(std::fabs(elevationStep), std::fabs(azimuthStep));
    least[s] = Least(Least(elevationAlike, azimuthAlike), h - 1e-6);
    room[s] = Least(
        Least(e - maskDegrees, FromHalf(e) - elevationMargin),
        Least(FromHalf(az) * h - elevationMargin, FromHalf(SignalOfSine(z[s])) - 30 * margin));
  }
  for (int s = 0; s < count; ++s) {
    // SkyAt's own where the angles of before are too far (or none), and the angles of before for
    // the fixes after.
    bool edge = !(room[s] > 0);
    if (!(known[s] > 0 && farthest[s] <= kLargestStep && least[s] > 0)) {
      const Vector3 line{x[s], y[s], z[s]};
      const double h = horizontal[s];
      elevation[s] = ElevationDegrees(line, h);
      azimuth[s] = AzimuthDegrees(line, h);
      const int i = placing[order[s]];
      a.known[i] = h > 1e-6;
      a.elevation[i] = elevation[s] / kSkyDegreesPerRadian;
      a.upSine[i] = z[s];
      a.horizontal[i] = h;
      a.azimuth[i] = azimuth[s] / kSkyDegreesPerRadian;
      a.azimuthSine[i] = x[s] / h;
      a.azimuthCosine[i] = y[s] / h;
      edge = !(elevation[s] >= maskDegrees) || NearHalf(elevation[s], elevationMargin) ||
             NearHalfOver(azimuth[s], elevationMargin, h) ||
             NearHalf(SignalOfSine(z[s]), 30 * margin);
    }
    if (edge) return false;
    SatelliteInView& satellite = sky.inView[s];
    satellite.elevation = elevation[s];
    satellite.azimuth = azimuth[s];
    satellite.snr = RoundedSignal(z[s]);
  }
  return true;
}
