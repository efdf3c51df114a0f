#include "sky/Dilution.h"

#include <cmath>

// G^T G is [[A, b], [b^T, c]]: A the sum of the lines' outer products, b minus their sum, c their
// count. Only the position's block of its inverse is wanted, and that block is the inverse of the
// Schur complement S = A - b b^T / c (the clock eliminated); its diagonal is S's cofactors over
// its determinant.
DilutionGeometry GeometryOf(const Vector3* lines, int count) {
  double xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0, x = 0, y = 0, z = 0;
  for (int s = 0; s < count; ++s) {
    const Vector3& l = lines[s];
    xx += l.x * l.x;
    yy += l.y * l.y;
    zz += l.z * l.z;
    xy += l.x * l.y;
    xz += l.x * l.z;
    yz += l.y * l.z;
    x += l.x;
    y += l.y;
    z += l.z;
  }
  const double perSatellite = 1.0 / count;
  const double s11 = xx - x * x * perSatellite, s22 = yy - y * y * perSatellite,
               s33 = zz - z * z * perSatellite;
  const double s12 = xy - x * y * perSatellite, s13 = xz - x * z * perSatellite,
               s23 = yz - y * z * perSatellite;
  const double c11 = s22 * s33 - s23 * s23, c22 = s11 * s33 - s13 * s13,
               c33 = s11 * s22 - s12 * s12;
  const double determinant =
      s11 * c11 - s12 * (s12 * s33 - s13 * s23) + s13 * (s12 * s23 - s22 * s13);
  const double trace = (s11 + s22 + s33) / 3;
  return {c11, c22, c33, determinant, trace};
}

Dilution DilutionOf(const Vector3* lines, int count) {
  Dilution dilution;
  if (count < 4) return dilution;
  const auto [c11, c22, c33, determinant, trace] = GeometryOf(lines, count);
  if (!(determinant > kSingular * trace * trace * trace)) return dilution;
  // A geometry at the edge of singular can leave rounding's negative variances: nothing known.
  if (!(c11 >= 0 && c22 >= 0 && c33 >= 0)) return dilution;
  const double east = c11 / determinant, north = c22 / determinant, up = c33 / determinant;
  dilution.known = true;
  dilution.hdop = std::sqrt(east + north);
  dilution.vdop = std::sqrt(up);
  dilution.pdop = std::sqrt(east + north + up);
  return dilution;
}
