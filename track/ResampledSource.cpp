#include "track/ResampledSource.h"

#include <cmath>

#include "track/GreatCircle.h"
#include "track/Motion.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
// Fixes closer than this share of a step to the leg's end count as the end itself: a 60 s leg at
// 1 Hz has 59 fixes between its ends, whatever the rounding of its time stamps (a day number
// holds a time to about a microsecond).
constexpr double kSlack = 1e-3;
}  // namespace

ResampledSource::ResampledSource(std::unique_ptr<PointSource> inner, double hz, int64_t* breaks)
    : SourceOver(std::move(inner)), stepDays_(1 / (hz * kSecondsPerDay)), breaks_(breaks) {}

bool ResampledSource::IsBreak(const SourcePoint& from, const TrackPoint& to) {
  // A millisecond of slack for the rounding of a day number: an hour's leg is no break.
  return !from.timeFromClock &&
         to.time - from.point.time > (kLongestLegSeconds + 1e-3) / kSecondsPerDay;
}

bool ResampledSource::AtEnd() { return !haveTo_ && inner_->AtEnd(); }

int64_t ResampledSource::FixesBetween(const SourcePoint& from, const TrackPoint& to) const {
  if (from.timeFromClock || IsBreak(from, to)) return 0;
  const double steps = (to.time - from.point.time) / stepDays_;
  if (!(steps > 1)) return 0;
  return static_cast<int64_t>(std::ceil(steps - kSlack)) - 1;
}

SourcePoint ResampledSource::Fix(const SourcePoint& from, const TrackPoint& to, int64_t k) const {
  const TrackPoint& a = from.point;
  const double time = a.time + static_cast<double>(k) * stepDays_;
  const double fraction = (time - a.time) / (to.time - a.time);
  const LatLon at = GreatCirclePoint(a.latitude, a.longitude, to.latitude, to.longitude, fraction);
  SourcePoint fix;
  fix.point.latitude = at.latitude;
  fix.point.longitude = at.longitude;
  fix.point.altitude = a.altitude == kMissingField || to.altitude == kMissingField
                           ? kMissingField
                           : a.altitude + (to.altitude - a.altitude) * fraction;
  fix.point.time = time;
  fix.utcTime = from.utcTime;
  const GreatCircleLeg leg = GreatCircle(a.latitude, a.longitude, to.latitude, to.longitude);
  fix.speedKnots = SpeedKnots(leg.distance, ElapsedSeconds(a.time, to.time));
  fix.courseDegrees =
      std::fmod(GreatCircleCourse(at.latitude, at.longitude, to.latitude, to.longitude), 360.0);
  return fix;
}

SourceRead ResampledSource::Next(SourcePoint& point) {
  if (haveTo_ && next_ <= between_) {
    point = Fix(from_, to_.point, next_++);
    return SourceRead::Point;
  }
  if (haveTo_) {
    point = from_ = to_;
    haveTo_ = false;
    return SourceRead::Point;
  }
  SourcePoint read;
  const SourceRead result = inner_->Next(read);
  if (result != SourceRead::Point) return result;
  if (haveFrom_ && !read.timeFromClock) {
    if (breaks_ && IsBreak(from_, read.point)) ++*breaks_;
    between_ = FixesBetween(from_, read.point);
    if (between_ > 0) {
      to_ = std::move(read);
      haveTo_ = true;
      next_ = 2;
      point = Fix(from_, to_.point, 1);
      return SourceRead::Point;
    }
  }
  point = from_ = std::move(read);
  haveFrom_ = true;
  between_ = 0;
  return SourceRead::Point;
}

std::optional<TrackPoint> ResampledSource::PointAhead() {
  if (haveTo_) return next_ <= between_ ? Fix(from_, to_.point, next_).point : to_.point;
  const std::optional<TrackPoint> ahead = inner_->PointAhead();
  if (ahead && haveFrom_ && FixesBetween(from_, *ahead) > 0) return Fix(from_, *ahead, 1).point;
  return ahead;
}
