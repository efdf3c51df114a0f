#include "ubx/UbxSolution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sky/LocalFrame.h"
#include "ubx/GeoidSeparation.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMpsPerKnot = 1852.0 / 3600;
constexpr double kSpeedOfLight = 299792458;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr int32_t kFullCircleE5 = 36000000;

// A field's number, held to what its four bytes carry (a wild track's coordinates may exceed it).
int32_t Rounded(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::lround(std::clamp(value, -2147483648.0, 2147483647.0)));
}

uint32_t Accuracy(double value) {
  if (!(value < kWorstAccuracy)) return kWorstAccuracy;
  return static_cast<uint32_t>(std::lround(value));
}

uint16_t Hundredths(double dop) { return static_cast<uint16_t>(DopHundredths(dop)); }

// The cofactor matrix Q = (G^T G)^-1 of the used satellites' geometry, G's rows (-e, -n, -u, 1)
// in east-north-up; false when it has no inverse.
bool Cofactors(const Sky& sky, double q[4][4]) {
  double m[4][8] = {};
  for (int i = 0; i < sky.inViewCount; ++i) {
    const SatelliteInView& s = sky.inView[static_cast<size_t>(i)];
    if (!s.used) continue;
    const double el = s.elevation * kRadiansPerDegree, az = s.azimuth * kRadiansPerDegree;
    const double row[4] = {-std::cos(el) * std::sin(az), -std::cos(el) * std::cos(az),
                           -std::sin(el), 1};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] += row[r] * row[c];
  }
  for (int r = 0; r < 4; ++r) m[r][4 + r] = 1;
  // Gauss-Jordan with partial pivoting.
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    if (std::fabs(m[pivot][c]) < 1e-12) return false;
    std::swap(m[c], m[pivot]);
    const double scale = m[c][c];
    for (double& x : m[c]) x /= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double factor = m[r][c];
      for (int k = 0; k < 8; ++k) m[r][k] -= factor * m[c][k];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) q[r][c] = m[r][4 + c];
  return true;
}

}  // namespace

UbxSolution SolutionOf(const ReceiverFix& fix, const Sky& sky) {
  UbxSolution s;
  s.sky = &sky;
  s.utc = fix.utc;
  s.gps = GpsTimeOf(fix.utc);
  const int used = fix.valid && fix.located ? sky.usedCount : 0;
  const bool hasAltitude = fix.altitude != kMissingField;
  s.fixType = used >= 4 && hasAltitude ? 3 : used >= 3 ? 2 : 0;
  s.fixOk = s.fixType != 0;
  s.tracking = fix.valid;
  s.usedCount = s.fixOk ? used : 0;
  if (fix.located) {
    s.latitude = Rounded(fix.latitude * 1e7);
    s.longitude = Rounded(fix.longitude * 1e7);
    const double seaLevel = hasAltitude ? fix.altitude * kMetresPerFoot : 0;
    const double height = seaLevel + GeoidSeparationMetres(fix.latitude, fix.longitude);
    s.seaLevelMm = Rounded(seaLevel * 1000);
    s.heightMm = Rounded(height * 1000);
    const LocalFrame frame = LocalFrameAt(fix.latitude, fix.longitude, height);
    s.ecef[0] = frame.origin.x;
    s.ecef[1] = frame.origin.y;
    s.ecef[2] = frame.origin.z;
    if (s.fixOk) {
      const double speed = fix.speed * kMpsPerKnot;
      const double course = fix.course * kRadiansPerDegree;
      const double north = speed * std::cos(course), east = speed * std::sin(course);
      s.velN = Rounded(north * 1000);
      s.velE = Rounded(east * 1000);
      s.groundSpeed = Rounded(speed * 1000);
      s.speed3d = static_cast<uint32_t>(s.groundSpeed);
      s.headingE5 = (Rounded(fix.course * 1e5) % kFullCircleE5 + kFullCircleE5) % kFullCircleE5;
      for (int i = 0; i < 3; ++i) {
        const double n[3] = {frame.north.x, frame.north.y, frame.north.z};
        const double e[3] = {frame.east.x, frame.east.y, frame.east.z};
        s.ecefVelocity[i] = n[i] * north + e[i] * east;
      }
    }
  }
  if (!s.fixOk) return s;
  double q[4][4];
  const bool known = sky.dopKnown && Cofactors(sky, q);
  const double pdop = known ? sky.pdop : kUnknownDop, hdop = known ? sky.hdop : kUnknownDop;
  const double vdop = known ? sky.vdop : kUnknownDop;
  const double tdop = known ? std::sqrt(q[3][3]) : kUnknownDop;
  if (known) {
    s.dops.g = Hundredths(std::sqrt(q[0][0] + q[1][1] + q[2][2] + q[3][3]));
    s.dops.e = Hundredths(std::sqrt(q[0][0]));
    s.dops.n = Hundredths(std::sqrt(q[1][1]));
  }
  s.dops.p = Hundredths(pdop);
  s.dops.h = Hundredths(hdop);
  s.dops.v = Hundredths(vdop);
  s.dops.t = Hundredths(tdop);
  s.hAccMm = Accuracy(kUserRangeErrorMetres * hdop * 1000);
  s.vAccMm = hasAltitude ? Accuracy(kUserRangeErrorMetres * vdop * 1000) : kWorstAccuracy;
  s.pAccMm = Accuracy(kUserRangeErrorMetres * pdop * 1000);
  s.tAccNs = Accuracy(kUserRangeErrorMetres * tdop / kSpeedOfLight * 1e9);
  const double speedError = kRangeRateErrorMps * pdop;
  s.sAccMmps = Accuracy(speedError * 1000);
  const double speed = s.groundSpeed / 1000.0;
  const double headError = speed > 0 ? std::atan2(speedError, speed) / kRadiansPerDegree : 180;
  s.headAccE5 = Accuracy(std::min(headError, 180.0) * 1e5);
  return s;
}
