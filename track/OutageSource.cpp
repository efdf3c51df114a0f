/*
 * Holds the position still during given spans of time. Next takes each point's UTC time and, while
 * it lies in a span, gives out the last fix with speed 0; outside the spans the point passes
 * through and becomes the new fix. During a loss fix_ stays put while previous_ follows the true
 * track, so the motion after the loss is reckoned from the true point before, not from the held
 * one.
 */
#include "track/OutageSource.h"

#include <cmath>

#include "platform/Exceptions.h"
#include "track/GreatCircle.h"
#include "track/Motion.h"

OutageTimes OutageTimesOf(const OutageSpan& span, DayNumberTime firstUtc) {
  return {MarkTime(span.from, firstUtc), MarkTime(span.to, firstUtc)};
}

OutageSource::OutageSource(std::unique_ptr<PointSource> inner, std::vector<OutageSpan> spans,
                           const TimeZoneRule* zone)
    : SourceOver(std::move(inner)), spans_(std::move(spans)), zone_(zone) {}

bool OutageSource::Lost(DayNumberTime utc) const {
  for (const OutageTimes& span : times_) {
    if (span.from - kSameMomentDays <= utc && utc <= span.to + kSameMomentDays) return true;
  }
  return false;
}

SourceRead OutageSource::Next(SourcePoint& point) {
  const SourceRead result = inner_->Next(point);
  if (result != SourceRead::Point) return result;
  const DayNumberTime utc = PointUtc(point, zone_);
  // The spans are resolved once, against the UTC time of the first point read, and keep those
  // times afterwards.
  if (times_.empty()) {
    for (const OutageSpan& span : spans_) times_.push_back(OutageTimesOf(span, utc));
  }
  const TrackPoint truth = point.point;
  if (Lost(utc)) {
    point.fixLost = true;
    if (!haveFix_) {
      // No fix yet: the receiver stands where the track starts.
      fix_ = truth;
      haveFix_ = true;
    }
    point.point.latitude = fix_.latitude;
    point.point.longitude = fix_.longitude;
    point.point.altitude = fix_.altitude;
    point.speedKnots = 0;
    point.courseDegrees = course_;
    lost_ = true;
  } else {
    if (lost_ && !(point.speedKnots && point.courseDegrees) && !point.timeFromClock) {
      try {
        const Motion motion = ComputeMotion(previous_, truth);
        point.speedKnots = motion.speed;
        point.courseDegrees = std::fmod(motion.course, 360.0);
      } catch (const Exception&) {
        // Time stamps beyond reckoning: the cycle reckons the motion as it always does.
      }
    }
    // With no course given, one is taken from the last two true points if they differ; otherwise
    // the old one stays, ready for a later loss.
    if (point.courseDegrees) {
      course_ = *point.courseDegrees;
    } else if (haveFix_ &&
               (previous_.latitude != truth.latitude || previous_.longitude != truth.longitude)) {
      course_ = std::fmod(GreatCircleCourse(previous_.latitude, previous_.longitude, truth.latitude,
                                            truth.longitude),
                          360.0);
    }
    fix_ = truth;
    haveFix_ = true;
    lost_ = false;
  }
  previous_ = truth;
  return result;
}
