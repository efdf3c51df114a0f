/*
 * Passes on the points of an inner source with a correlated error added to each position. For each
 * point Next draws the north, east and up errors, lets TrueVelocity fill in a missing speed and
 * course from the true track, and only then moves the point. The undisplaced point is kept as
 * previous_, so the motion reckoned for the next one is free of noise.
 */
#include "track/NoisySource.h"

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"
#include "track/Motion.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Where a receiver with these errors (metres north, east and up) puts the point.
void Displace(TrackPoint& point, double north, double east, double up) {
  point.latitude = std::clamp(point.latitude + north / kMetresPerDegree, -90.0, 90.0);
  const double cosine = std::cos(point.latitude / kDegreesPerRadian);
  // At a pole east is no direction.
  if (cosine > 1e-9) {
    // A degree of longitude shrinks with the cosine: at latitude 60, 926 m east is 926 / (111120 *
    // 0.5), about 0.0167 degrees.
    double longitude = point.longitude + east / (kMetresPerDegree * cosine);
    if (longitude > 180) longitude -= 360;
    if (longitude < -180) longitude += 360;
    point.longitude = longitude;
  }
  if (point.altitude != kMissingField) point.altitude += up / kMetresPerFoot;
}

}  // namespace

NoisySource::NoisySource(std::unique_ptr<PointSource> inner, double metres, uint64_t seed,
                         ErrorScaleAt scale)
    : SourceOver(std::move(inner)),
      metres_(metres),
      scale_(std::move(scale)),
      deviates_(seed),
      north_(1, kNoiseTimeConstantSeconds),
      east_(1, kNoiseTimeConstantSeconds),
      up_(1, kNoiseTimeConstantSeconds) {}

void NoisySource::TrueVelocity(SourcePoint& point) {
  if ((point.speedKnots && point.courseDegrees) || point.timeFromClock) return;
  try {
    Motion motion;
    if (havePrevious_) {
      motion = ComputeMotion(previous_, point.point);
    } else if (const std::optional<TrackPoint> ahead = inner_->PointAhead()) {
      motion = ComputeMotion(point.point, *ahead);
    } else {
      return;
    }
    point.speedKnots = motion.speed;
    // A course of 360 becomes 0.
    point.courseDegrees = std::fmod(motion.course, 360.0);
  } catch (const Exception&) {
    // Time stamps beyond reckoning: the cycle reckons the motion from the points as it does
    // without noise.
  }
}

SourceRead NoisySource::Next(SourcePoint& point) {
  const SourceRead result = inner_->Next(point);
  if (result != SourceRead::Point) return result;
  const TrackPoint truth = point.point;
  const double seconds = havePrevious_ ? (truth.time - previous_.time) * kSecondsPerDay : 0;
  const ErrorScale scale = scale_ ? scale_(point) : ErrorScale{};
  // The axes share one set of deviates, so the order north, east, up is part of what a seed
  // reproduces; the metres and the scale only multiply and change no draw.
  const double north = north_.Step(seconds, deviates_) * metres_ * scale.horizontal;
  const double east = east_.Step(seconds, deviates_) * metres_ * scale.horizontal;
  const double up = up_.Step(seconds, deviates_) * metres_ * scale.vertical;
  TrueVelocity(point);
  Displace(point.point, north, east, up);
  previous_ = truth;
  havePrevious_ = true;
  return result;
}
