#pragma once
// A receiver's position error on demand: each fix moved north, east and up by errors that are
// correlated from fix to fix (a Gauss-Markov process per axis, see GaussMarkov, with a time
// constant of a minute of track time), seeded so that a replay can be repeated exactly. The
// horizontal error has the standard deviation asked for on each axis, the vertical one
// kVerticalFactor times it, as receivers measure height worse than position.
//
// Speed and course stay those of the true track: a receiver measures its velocity from the
// carrier's Doppler shift, not from its noisy positions. A point whose source recorded them
// keeps them; the others get the motion from the previous true point (the first point: towards
// the next one).
#include <cstdint>
#include <memory>

#include "track/Deviates.h"
#include "track/GaussMarkov.h"
#include "track/SourceOver.h"

inline constexpr double kNoiseTimeConstantSeconds = 60;
inline constexpr double kVerticalFactor = 1.5;
// The sphere the track's motion is reckoned on: one nautical mile per minute of arc.
inline constexpr double kMetresPerDegree = 1852.0 * 60;

class NoisySource : public SourceOver {
 public:
  // `metres`: the horizontal error's standard deviation per axis, 0 or more.
  NoisySource(std::unique_ptr<PointSource> inner, double metres, uint64_t seed);

  // The look ahead gives the next true point: its error is not drawn before its turn.
  SourceRead Next(SourcePoint& point) override;

 private:
  // Speed and course of the true track at the point just read, if the source recorded none.
  void TrueVelocity(SourcePoint& point);

  Deviates deviates_;
  GaussMarkov north_, east_, up_;
  bool havePrevious_ = false;
  TrackPoint previous_;  // the previous true point
};
