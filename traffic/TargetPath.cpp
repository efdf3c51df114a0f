#include "traffic/TargetPath.h"

#include <cmath>

#include "track/GreatCircle.h"
#include "track/TrackMark.h"

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kMetresPerNauticalMile = 1852;

}  // namespace

TargetPath::TargetPath(Opener open, const TimeZoneRule* zone)
    : open_(std::move(open)), zone_(zone) {}

void TargetPath::Open() {
  source_ = open_();
  from_.reset();
  to_.reset();
  ended_ = false;
  lastCourse_ = 0;
}

bool TargetPath::Advance() {
  if (!source_) Open();
  while (!ended_) {
    if (source_->AtEnd()) {
      source_->Close();
      ended_ = true;
      break;
    }
    if (source_->Next(read_) != SourceRead::Point) continue;
    if (read_.point.time == kMissingField || read_.wholeTimeFromClock) continue;
    const DayNumberTime utc = PointUtc(read_, zone_);
    // A point stamped before the one held goes nowhere: time on the air only goes on.
    if (to_ && !(utc > to_->utc)) continue;
    from_ = to_;
    to_ = Timed{read_.point, utc};
    return true;
  }
  return false;
}

std::optional<DayNumberTime> TargetPath::First() {
  if (!source_) Open();
  if (!to_ && !Advance()) return std::nullopt;
  return from_ ? from_->utc : to_->utc;
}

bool TargetPath::EndedBefore(DayNumberTime utc) {
  if (!source_) Open();
  while (!ended_ && (!to_ || to_->utc < utc)) Advance();
  return ended_ && (!to_ || to_->utc < utc);
}

std::optional<TargetState> TargetPath::At(DayNumberTime utc) {
  if (!source_) Open();
  if (!to_ && !Advance()) return std::nullopt;
  if (!from_ && !Advance()) {
    // A track of one point is on the air for its moment alone.
    if (utc != to_->utc) return std::nullopt;
    return TargetState{to_->point.latitude, to_->point.longitude, 0, lastCourse_};
  }
  while (to_->utc < utc) {
    if (!Advance()) return std::nullopt;  // after the last point
  }
  if (utc < from_->utc) return std::nullopt;
  const double seconds = (to_->utc - from_->utc) * kSecondsPerDay;
  if (seconds > kLongestLegSeconds) return std::nullopt;
  const TrackPoint& a = from_->point;
  const TrackPoint& b = to_->point;
  const GreatCircleLeg leg = GreatCircle(a.latitude, a.longitude, b.latitude, b.longitude);
  TargetState state;
  state.speedKnots = leg.distance / kMetresPerNauticalMile / (seconds / 3600);
  const double fraction = (utc - from_->utc) * kSecondsPerDay / seconds;
  const LatLon at = GreatCirclePoint(a.latitude, a.longitude, b.latitude, b.longitude, fraction);
  state.latitude = at.latitude;
  state.longitude = at.longitude;
  if (leg.distance > 0) {
    // Along the circle where the vessel is: towards the leg's end, or at the end itself, away
    // from its start.
    const bool atEnd = at.latitude == b.latitude && at.longitude == b.longitude;
    double course = atEnd
                        ? GreatCircleCourse(b.latitude, b.longitude, a.latitude, a.longitude) + 180
                        : GreatCircleCourse(at.latitude, at.longitude, b.latitude, b.longitude);
    course = std::fmod(course, 360);
    if (course < 0) course += 360;
    lastCourse_ = course;
  }
  state.courseDegrees = lastCourse_;
  return state;
}

void TargetPath::Restart() { source_.reset(); }
