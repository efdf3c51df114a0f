#include "ubx/GeoidSeparation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRows = 37, kColumns = 73;  // -90..90 and -180..180 degrees
constexpr double kSpacing = 5;

constexpr short kGeoidCentimetres[kRows][kColumns] = {
#include "ubx/GeoidTable.inc"
};

}  // namespace

double GeoidSeparationMetres(double latitude, double longitude) {
  if (!(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= 180)) return 0;
  // The cell whose south-west corner is at or below the place; on the last row or column (90
  // degrees north, 180 east) the cell below it, so the place is its far edge.
  const int row = std::min(static_cast<int>(std::floor((latitude + 90) / kSpacing)), kRows - 2);
  const int column =
      std::min(static_cast<int>(std::floor((longitude + 180) / kSpacing)), kColumns - 2);
  const double north = (latitude + 90 - row * kSpacing) / kSpacing;
  const double east = (longitude + 180 - column * kSpacing) / kSpacing;
  const double centimetres = kGeoidCentimetres[row][column] * (1 - north) * (1 - east) +
                             kGeoidCentimetres[row][column + 1] * (1 - north) * east +
                             kGeoidCentimetres[row + 1][column] * north * (1 - east) +
                             kGeoidCentimetres[row + 1][column + 1] * north * east;
  return centimetres / 100;
}
