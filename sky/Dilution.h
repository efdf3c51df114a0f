#pragma once
// Dilution of precision from the geometry of the satellites a fix uses.
#include "sky/Vector3.h"

struct Dilution {
  bool known = false;  // false with fewer than four satellites or a geometry that fixes nothing
  double pdop = 0, hdop = 0, vdop = 0;
};

// `lines` holds `count` unit vectors from the receiver to each satellite, in east-north-up
// components (x east, y north, z up). Each gives the geometry matrix G a row (-e, -n, -u, 1);
// with Q = (G^T G)^-1, HDOP = sqrt(Q11 + Q22), VDOP = sqrt(Q33), PDOP = sqrt(Q11 + Q22 + Q33).
Dilution DilutionOf(const Vector3* lines, int count);

// Below this share of its diagonal's cube, the determinant counts as zero: the satellites'
// geometry leaves a direction (or the receiver's clock) undetermined.
inline constexpr double kSingular = 1e-12;

// DilutionOf's numbers before it decides (four lines or more): the cofactors of the Schur
// complement's diagonal, its determinant, and a third of its trace. The dilutions are
// sqrt((c11 + c22) / determinant) and so on, known when the determinant is above kSingular
// times the trace's cube and no cofactor is negative.
struct DilutionGeometry {
  double c11, c22, c33, determinant, trace;
};
DilutionGeometry GeometryOf(const Vector3* lines, int count);
