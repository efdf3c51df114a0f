#pragma once
// Where each point lies against the span of the track's time a replay sends (--start-at,
// --stop-at). Offsets into the track count from the first point read, so the window is known
// once that point is.
#include <limits>

#include "assembly/RunChoice.h"
#include "platform/Exceptions.h"
#include "platform/TimeZone.h"
#include "run/ReplayEngine.h"

// Raised at the track's first point when the window's start lies after its stop (each given in
// its own form, so that only the track's first time puts them in order). The host words it.
class WindowReversed : public Exception {
 public:
  WindowReversed() : Exception("the replay would start after it stops") {}
};

class TimeWindow {
 public:
  // `zone`: the zone of the track's local times (none: they are UTC); it must outlive this.
  TimeWindow(const TimeWindowChoice& choice, const TimeZoneRule* zone)
      : choice_(choice), zone_(zone) {}

  // Before the start, inside (both ends included), or after the stop. The first call settles
  // the window from its point's time.
  InWindow Where(const SourcePoint& point);

 private:
  TimeWindowChoice choice_;
  const TimeZoneRule* zone_;
  bool settled_ = false;
  DayNumberTime start_ = -std::numeric_limits<double>::infinity();
  DayNumberTime stop_ = std::numeric_limits<double>::infinity();
};
