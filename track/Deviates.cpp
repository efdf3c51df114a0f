/*
 * Draws uniform and normal deviates from one engine, so the order of calls decides every value.
 */
#include "track/Deviates.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586476925;
}  // namespace

// A double holds the 53 bits left exactly, so the result stays below 1.
double Deviates::Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

double Deviates::Normal() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_;
  }
  // 1 - Uniform() lies in (0, 1]: its logarithm is finite.
  const double radius = std::sqrt(-2 * std::log(1 - Uniform()));
  const double angle = kTwoPi * Uniform();
  spare_ = radius * std::sin(angle);
  haveSpare_ = true;
  return radius * std::cos(angle);
}
