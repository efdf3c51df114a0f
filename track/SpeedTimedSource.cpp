#include "track/SpeedTimedSource.h"

#include <string>

#include "track/GreatCircle.h"

namespace {
constexpr double kMetresPerNauticalMile = 1852.0;
constexpr double kHoursPerDay = 24.0;
}  // namespace

SpeedTimedSource::SpeedTimedSource(std::unique_ptr<PointSource> inner, double knots,
                                   DayNumberTime start)
    : SourceOver(std::move(inner)), knots_(knots) {
  // Holds the start until the first point comes, which ReachedAt then stamps with it unchanged.
  previous_.time = start;
}

DayNumberTime ReachedAtSpeed(const TrackPoint& from, DayNumberTime leftAt, const TrackPoint& to,
                             double knots) {
  const double metres =
      GreatCircleDistance(from.latitude, from.longitude, to.latitude, to.longitude);
  // The divisor is metres per day: 10 knots make 444,480, so 18,520 metres take 1/24 day, one
  // hour.
  return leftAt + metres / (knots * kMetresPerNauticalMile * kHoursPerDay);
}

DayNumberTime SpeedTimedSource::ReachedAt(const TrackPoint& point) const {
  if (!havePrevious_) return previous_.time;
  return ReachedAtSpeed(previous_, previous_.time, point, knots_);
}

SourceRead SpeedTimedSource::Next(SourcePoint& point) {
  const SourceRead result = inner_->Next(point);
  if (result != SourceRead::Point) return result;
  point.point.time = ReachedAt(point.point);
  ++points_;
  if (!(point.point.time < kEndOfNmeaYears)) throw PastNmeaYears(points_);
  point.timeFromClock = point.wholeTimeFromClock = false;
  point.utcTime = true;
  point.speedKnots.reset();
  point.courseDegrees.reset();
  previous_ = point.point;
  havePrevious_ = true;
  return result;
}

std::optional<TrackPoint> SpeedTimedSource::PointAhead() {
  std::optional<TrackPoint> ahead = inner_->PointAhead();
  if (ahead) ahead->time = ReachedAt(*ahead);
  return ahead;
}
