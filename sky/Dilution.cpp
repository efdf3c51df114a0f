#include "sky/Dilution.h"

#include <cmath>
#include <utility>

namespace {

// Below this, relative to the largest diagonal entry, a pivot counts as zero: the satellites'
// geometry leaves a direction (or the clock) undetermined.
constexpr double kSingularPivot = 1e-12;

// Inverts the symmetric 4x4 matrix `m` in place by Gauss-Jordan elimination with partial
// pivoting; false when it is singular.
bool Invert(double (&m)[4][4]) {
  double scale = 0;
  for (int i = 0; i < 4; ++i) scale = std::fmax(scale, std::fabs(m[i][i]));
  if (!(scale > 0)) return false;
  double inverse[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 4; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    if (!(std::fabs(m[pivot][col]) > kSingularPivot * scale)) return false;
    std::swap(m[pivot], m[col]);
    std::swap(inverse[pivot], inverse[col]);
    const double divisor = m[col][col];
    for (int c = 0; c < 4; ++c) {
      m[col][c] /= divisor;
      inverse[col][c] /= divisor;
    }
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      const double factor = m[row][col];
      if (factor == 0) continue;
      for (int c = 0; c < 4; ++c) {
        m[row][c] -= factor * m[col][c];
        inverse[row][c] -= factor * inverse[col][c];
      }
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = inverse[i][j];
  return true;
}

}  // namespace

Dilution DilutionOf(const Vector3* lines, int count) {
  Dilution dilution;
  if (count < 4) return dilution;
  // G^T G, summed row by row.
  double normal[4][4] = {};
  for (int s = 0; s < count; ++s) {
    const double row[4] = {-lines[s].x, -lines[s].y, -lines[s].z, 1};
    for (int i = 0; i < 4; ++i)
      for (int j = i; j < 4; ++j) normal[i][j] += row[i] * row[j];
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < i; ++j) normal[i][j] = normal[j][i];
  if (!Invert(normal)) return dilution;
  const double east = normal[0][0], north = normal[1][1], up = normal[2][2];
  // A geometry at the edge of singular can leave rounding's negative variances: nothing known.
  if (!(east >= 0 && north >= 0 && up >= 0)) return dilution;
  dilution.known = true;
  dilution.hdop = std::sqrt(east + north);
  dilution.vdop = std::sqrt(up);
  dilution.pdop = std::sqrt(east + north + up);
  if (!std::isfinite(dilution.pdop)) dilution = Dilution{};
  return dilution;
}
