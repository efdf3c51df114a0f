#pragma once
// A receiver's position error along one axis: a first-order Gauss-Markov process. The error
// decays towards 0 with a time constant and is driven by white noise so that its spread stays
// the same: after `dt` seconds, x' = phi x + sigma sqrt(1 - phi^2) w, phi = exp(-dt / tau), w a
// standard normal deviate. Neighbouring fixes thus carry nearly the same error, as a receiver's
// do, while fixes minutes apart are almost independent.
#include "track/Deviates.h"

class GaussMarkov {
 public:
  // `sigma`: the error's standard deviation, 0 or more; `tauSeconds`: its time constant, above 0.
  GaussMarkov(double sigma, double tauSeconds) : sigma_(sigma), tau_(tauSeconds) {}

  // The error `seconds` after the previous one (any time that is not a finite number of
  // seconds, or is negative, counts as its size or as forever); the first is drawn from the
  // error's whole spread.
  double Step(double seconds, Deviates& deviates);

  // The correlation of two errors `seconds` apart.
  double Phi(double seconds) const;

 private:
  double sigma_, tau_;
  bool started_ = false;
  double value_ = 0;
};
