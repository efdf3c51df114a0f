/*
 * Moves one stored error on by a normal deviate per step; an infinite or NaN gap has correlation 0
 * and so draws it afresh.
 */
#include "track/GaussMarkov.h"

#include <cmath>

double GaussMarkov::Phi(double seconds) const {
  const double apart = std::fabs(seconds);
  return std::isfinite(apart) ? std::exp(-apart / tau_) : 0;
}

double GaussMarkov::Step(double seconds, Deviates& deviates) {
  const double w = deviates.Normal();
  if (!started_) {
    started_ = true;
    value_ = sigma_ * w;
    return value_;
  }
  const double phi = Phi(seconds);
  value_ = phi * value_ + sigma_ * std::sqrt(1 - phi * phi) * w;
  return value_;
}
