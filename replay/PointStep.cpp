#include "replay/PointStep.h"

#include "nmea/PositionSentences.h"
#include "nmea/StandardSentences.h"
#include "nmea/UtcTime.h"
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

bool PointStepper::ReadPoint(std::string_view line, TrackPoint& point, bool& timeFromClock) {
  const TrackLineFields fields(line);
  // A line without a position (a blank line after the last point, among others) is no point.
  if (fields[1].empty() || fields[2].empty()) return false;
  point.latitude = NumberFieldOf(fields[1], MISSING_FIELD);
  point.longitude = NumberFieldOf(fields[2], MISSING_FIELD);
  point.altitude = NumberFieldOf(fields[4], MISSING_FIELD);
  NoticedClock clock(clock_);
  point.time = PointTime(fields, clock, wholeStampFromClock_);
  timeFromClock = clock.read;
  if (!timeFromClock) point.time += timeShift_;
  return true;
}

bool PointStepper::Step(std::string_view line, PointHandler& sink) {
  TrackPoint point;
  bool timeFromClock = false;
  if (!ReadPoint(line, point, timeFromClock)) return false;
  sink.OnPoint(point, timeFromClock);

  if (previousLatitude_ != NO_PREVIOUS_POINT) {
    TrackPoint previous;
    previous.latitude = previousLatitude_;
    previous.longitude = previousLongitude_;
    previous.time = previousTime_;
    const Motion motion = ComputeMotion(previous, point);
    WritePositionFields(position_, point);
    if (forms_.map) {
      WriteRmcSentence(rmc_.map, position_, motion.speed, motion.course);
      WriteGgaSentence(gga_.map, position_, point.altitude);
    }
    if (forms_.standard) {
      // A stamp the clock stood in for is now; one whose date alone came from the clock still
      // has the track's time of day.
      const UtcTime utc = wholeStampFromClock_ ? UtcFromClock(*forms_.utcClock)
                                               : UtcFromLocal(point.time, *forms_.zone);
      WriteStandardRmcSentence(rmc_.standard, position_, motion.speed, motion.course, utc);
      WriteStandardGgaSentence(gga_.standard, position_, point.altitude, utc);
    }
    sink.SendRmc(rmc_);
    sink.BetweenSentences();
    sink.SendGga(gga_);
  }
  previousLatitude_ = point.latitude;
  previousLongitude_ = point.longitude;
  previousTime_ = point.time;
  return true;
}

bool PointStepper::Pass(std::string_view line) {
  TrackPoint point;
  bool timeFromClock = false;
  if (!ReadPoint(line, point, timeFromClock)) return false;
  previousLatitude_ = point.latitude;
  previousLongitude_ = point.longitude;
  previousTime_ = point.time;
  return true;
}
