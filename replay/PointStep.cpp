#include "replay/PointStep.h"

#include "nmea/PositionSentences.h"
#include "nmea/StandardSentences.h"
#include "nmea/UtcTime.h"
#include "platform/Exceptions.h"
#include "replay/Motion.h"
#include "replay/PointTime.h"
#include "replay/TrackFields.h"

namespace {

// Field n exists and holds at least one character (blanks count: they read as 0).
bool FieldPresent(std::string_view line, int n) {
  size_t start = 0;
  for (int field = 1; field < n; ++field) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
  return start < line.size() && line[start] != ',';
}

// The clock, noting whether anybody asked it: then the time stamp came from it.
class NoticedClock : public LocalClock {
 public:
  explicit NoticedClock(LocalClock& clock) : clock_(clock) {}
  LocalDateTime Now() override {
    read = true;
    return clock_.Now();
  }
  bool read = false;

 private:
  LocalClock& clock_;
};

}  // namespace

bool HoldsPoint(std::string_view line) { return FieldPresent(line, 1) && FieldPresent(line, 2); }

bool PointStepper::ReadPoint(std::string_view line, TrackPoint& point, ReadStamp& stamp) {
  const TrackLineFields fields(line);
  // A line without a position (a blank line after the last point, among others) is no point.
  if (fields[1].empty() || fields[2].empty()) return false;
  point.latitude = NumberFieldOf(fields[1], MISSING_FIELD);
  point.longitude = NumberFieldOf(fields[2], MISSING_FIELD);
  point.altitude = NumberFieldOf(fields[4], MISSING_FIELD);
  NoticedClock clock(clock_);
  point.time = PointTime(fields, clock, stamp.wholeFromClock);
  stamp.fromClock = clock.read;
  return true;
}

bool PointStepper::Step(std::string_view line, PointHandler& handler, LineAhead* ahead) {
  TrackPoint point;
  ReadStamp stamp;
  if (!ReadPoint(line, point, stamp)) return false;
  const bool first = previousLatitude_ == NO_PREVIOUS_POINT;
  const bool sendsMap = forms_.map && !first;
  TrackPoint scheduled = point;
  if (!stamp.fromClock) scheduled.time += timeShift_;
  handler.OnPoint(scheduled, stamp.fromClock, sendsMap || forms_.standard);
  if (!sendsMap && !forms_.standard) {
    Remember(point);
    return true;
  }

  Motion motion;
  if (first) {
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
  const bool sendsStandard = forms_.standard && BuildStandard(point, motion, stamp);
  if (sendsMap) handler.Send(mapRmc_, SentenceKind::Rmc);
  if (sendsStandard) handler.Send(standardGga_, SentenceKind::Gga);
  if (sendsMap || sendsStandard) handler.BetweenSentences();
  if (sendsMap) handler.Send(mapGga_, SentenceKind::Gga);
  if (sendsStandard) handler.Send(standardRmc_, SentenceKind::Rmc);
  Remember(point);
  return true;
}

Motion PointStepper::FirstLeg(const TrackPoint& point, LineAhead* ahead) {
  if (!ahead) return {};
  const std::optional<std::string_view> line = ahead->NextPointLine();
  if (!line) return {};
  try {
    TrackPoint next;
    ReadStamp stamp;
    if (!ReadPoint(*line, next, stamp)) return {};
    return ComputeMotion(point, next);
  } catch (const Exception&) {
    // The next line's fault ends the replay when that line's turn comes, as it would without
    // looking ahead; this point goes out first, standing still.
    return {};
  }
}

bool PointStepper::BuildStandard(const TrackPoint& point, const Motion& motion,
                                 const ReadStamp& stamp) {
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
      stamp.wholeFromClock
          ? UtcFromClock(*forms_.utcClock)
          : UtcFromLocal(point.time + (stamp.fromClock ? 0 : timeShift_), *forms_.zone);
  WriteStandardGgaSentence(standardGga_.standard, position_, point.altitude, utc);
  WriteStandardRmcSentence(standardRmc_.standard, position_, motion.speed, motion.course, utc);
  if (standardGga_.standard.size() <= kMaxSentenceLength &&
      standardRmc_.standard.size() <= kMaxSentenceLength) {
    return true;
  }
  if (forms_.tooLong) ++*forms_.tooLong;
  return false;
}

void PointStepper::Remember(const TrackPoint& point) {
  previousLatitude_ = point.latitude;
  previousLongitude_ = point.longitude;
  previousTime_ = point.time;
}

bool PointStepper::Pass(std::string_view line) {
  TrackPoint point;
  ReadStamp stamp;
  if (!ReadPoint(line, point, stamp)) return false;
  Remember(point);
  return true;
}
