#pragma once
// A receiver's position error on demand: each fix moved north, east and up by errors that are
// correlated from fix to fix (a Gauss-Markov process per axis, see GaussMarkov, with a time
// constant of a minute of track time), seeded so that a replay can be repeated exactly. The
// horizontal error has the standard deviation asked for on each axis, the vertical one
// kVerticalFactor times it, as receivers measure height worse than position.
//
// The error may scale from fix to fix as the satellites' geometry does (`ErrorScaleAt`): the
// processes themselves are of unit spread, each fix's errors their values times the metres asked
// for times the scale at the true point, so a fix keeps its neighbours' error whatever the scale.
//
// Speed and course stay those of the true track: a receiver measures its velocity from the
// carrier's Doppler shift, not from its noisy positions. A point whose source recorded them
// keeps them; the others get the motion from the previous true point (the first point: towards
// the next one).
#include <cstdint>
#include <functional>
#include <memory>

#include "track/Deviates.h"
#include "track/GaussMarkov.h"
#include "track/SourceOver.h"

inline constexpr double kNoiseTimeConstantSeconds = 60;
inline constexpr double kVerticalFactor = 1.5;
// The sphere the track's motion is reckoned on: one nautical mile per minute of arc.
inline constexpr double kMetresPerDegree = 1852.0 * 60;

// How large the errors are at a point, as multiples of the metres asked for.
struct ErrorScale {
  double horizontal = 1;              // north and east
  double vertical = kVerticalFactor;  // up
};
using ErrorScaleAt = std::function<ErrorScale(const SourcePoint& truth)>;

class NoisySource : public SourceOver {
 public:
  // `metres`: the horizontal error's standard deviation per axis, 0 or more, times `scale` at
  // each point when given.
  NoisySource(std::unique_ptr<PointSource> inner, double metres, uint64_t seed,
              ErrorScaleAt scale = {});

  // The look ahead gives the next true point: its error is not drawn before its turn.
  SourceRead Next(SourcePoint& point) override;

 private:
  // Speed and course of the true track at the point just read, if the source recorded none.
  void TrueVelocity(SourcePoint& point);

  double metres_;
  ErrorScaleAt scale_;
  Deviates deviates_;
  GaussMarkov north_, east_, up_;  // of unit spread
  bool havePrevious_ = false;
  TrackPoint previous_;  // the previous true point
};
