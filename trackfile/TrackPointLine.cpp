#include "trackfile/TrackPointLine.h"

#include "trackfile/PointTime.h"
#include "trackfile/TrackFields.h"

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

bool ReadTrackPoint(std::string_view line, LocalClock& clock, SourcePoint& read) {
  const TrackLineFields fields(line);
  if (fields[1].empty() || fields[2].empty()) return false;
  TrackPoint point;
  point.latitude = NumberFieldOf(fields[1], kMissingField);
  point.longitude = NumberFieldOf(fields[2], kMissingField);
  point.altitude = NumberFieldOf(fields[4], kMissingField);
  NoticedClock noticed(clock);
  bool wholeFromClock = false;
  point.time = PointTime(fields, noticed, wholeFromClock);
  read.Renew();
  read.point = point;
  read.timeFromClock = noticed.read;
  read.wholeTimeFromClock = wholeFromClock;
  read.utcTime = false;
  return true;
}
