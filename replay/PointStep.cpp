#include "replay/PointStep.h"

#include "nmea/PositionSentences.h"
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

}  // namespace

bool PointStepper::Step(std::string_view line, PointHandler& sink) {
  TrackPoint point;
  point.latitude = NumberField(line, 1, MISSING_FIELD);
  point.longitude = NumberField(line, 2, MISSING_FIELD);
  // A line without a position (a blank line after the last point, among others) is no point.
  if (!FieldPresent(line, 1) || !FieldPresent(line, 2)) return false;
  point.altitude = NumberField(line, 4, MISSING_FIELD);
  point.time = PointTime(line, clock_);

  if (previousLatitude_ != NO_PREVIOUS_POINT) {
    TrackPoint previous;
    previous.latitude = previousLatitude_;
    previous.longitude = previousLongitude_;
    previous.time = previousTime_;
    const Motion motion = ComputeMotion(previous, point);
    const std::string position = PositionFields(point);
    sink.SendRmc(RmcSentence(position, motion.speed, motion.course));
    sink.BetweenSentences();
    sink.SendGga(GgaSentence(position, point.altitude));
  }
  previousLatitude_ = point.latitude;
  previousLongitude_ = point.longitude;
  previousTime_ = point.time;
  return true;
}
