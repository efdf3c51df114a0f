#include "nmea/PointCycle.h"

#include "nmea/PositionSentences.h"
#include "nmea/StandardSentences.h"
#include "nmea/UtcTime.h"
#include "platform/Exceptions.h"

DuePoint PointCycles::Take(const SourcePoint& point) {
  taken_ = point;
  const bool first = previousLatitude_ == kNoPreviousPoint;
  DuePoint due;
  due.scheduled = point.point;
  if (!point.timeFromClock) due.scheduled.time += timeShift_;
  due.timeFromClock = point.timeFromClock;
  due.sends = (forms_.map && !first) || forms_.standard;
  return due;
}

const Cycle& PointCycles::Build(PointSource* ahead) {
  const TrackPoint& point = taken_.point;
  const bool first = previousLatitude_ == kNoPreviousPoint;
  const bool sendsMap = forms_.map && !first;
  cycle_ = {};
  if (!sendsMap && !forms_.standard) {
    Remember(point);
    return cycle_;
  }

  Motion motion;
  if (taken_.speedKnots && taken_.courseDegrees) {
    motion.speed = *taken_.speedKnots;
    motion.course = *taken_.courseDegrees;
  } else if (first) {
    motion = FirstLeg(point, ahead);
  } else {
    TrackPoint previous;
    previous.latitude = previousLatitude_;
    previous.longitude = previousLongitude_;
    previous.time = previousTime_;
    motion = ComputeMotion(previous, point);
  }
  if (sendsMap) {
    WritePositionFields(position_, point);
    WriteRmcSentence(mapRmc_.map, position_, motion.speed, motion.course);
    WriteGgaSentence(mapGga_.map, position_, point.altitude);
  }
  const bool sendsStandard = forms_.standard && BuildStandard(motion);
  const auto add = [this](const SentenceTexts& texts, SentenceKind kind) {
    cycle_.sentences[cycle_.count++] = {&texts, kind};
  };
  if (sendsMap) add(mapRmc_, SentenceKind::Rmc);
  if (sendsStandard) add(standardGga_, SentenceKind::Gga);
  cycle_.beforePause = cycle_.count;
  if (sendsMap) add(mapGga_, SentenceKind::Gga);
  if (sendsStandard) add(standardRmc_, SentenceKind::Rmc);
  Remember(point);
  return cycle_;
}

Motion PointCycles::FirstLeg(const TrackPoint& point, PointSource* ahead) {
  if (!ahead) return {};
  const std::optional<TrackPoint> next = ahead->PointAhead();
  if (!next) return {};
  try {
    return ComputeMotion(point, *next);
  } catch (const Exception&) {
    // A leg beyond reckoning: this point goes out standing still, and the next one's fault, if
    // it has one, ends the replay in its turn.
    return {};
  }
}

bool PointCycles::BuildStandard(const Motion& motion) {
  const TrackPoint& point = taken_.point;
  try {
    WriteStandardPositionFields(position_, point);
  } catch (const EInvalidOp&) {
    // A coordinate of 2^63 degrees or more: far beyond any sentence's length.
    if (forms_.tooLong) ++*forms_.tooLong;
    return false;
  }
  // A stamp the clock stood in for is now; one whose date alone came from the clock still has
  // the track's time of day.
  const UtcTime utc =
      taken_.wholeTimeFromClock
          ? UtcFromClock(*forms_.utcClock)
          : UtcFromLocal(point.time + (taken_.timeFromClock ? 0 : timeShift_), *forms_.zone);
  WriteStandardGgaSentence(standardGga_.standard, position_, point.altitude, utc);
  WriteStandardRmcSentence(standardRmc_.standard, position_, motion.speed, motion.course, utc);
  if (standardGga_.standard.size() <= kMaxSentenceLength &&
      standardRmc_.standard.size() <= kMaxSentenceLength) {
    return true;
  }
  if (forms_.tooLong) ++*forms_.tooLong;
  return false;
}

void PointCycles::Remember(const TrackPoint& point) {
  previousLatitude_ = point.latitude;
  previousLongitude_ = point.longitude;
  previousTime_ = point.time;
}

void PointCycles::Pass(const SourcePoint& point) { Remember(point.point); }
