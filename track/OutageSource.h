#pragma once
// A receiver that loses its fix for spans of the track's time, as in a tunnel: every point in a
// span is marked `fixLost` and keeps the last position fixed before it (the track's first when
// none was), standing still; its time goes on. The first point after a span, if its source recorded
// no velocity, gets the true track's motion from the point before it, as a receiver that has its
// fix again measures it, not the jump from where it stood.
#include <memory>
#include <vector>

#include "platform/TimeZone.h"
#include "track/SourceOver.h"
#include "track/TrackMark.h"

// From one mark to another, both included.
struct OutageSpan {
  TrackMark from, to;
};

// The span's ends as UTC day numbers in a track whose first point is at `firstUtc`.
struct OutageTimes {
  DayNumberTime from = 0, to = 0;
};
OutageTimes OutageTimesOf(const OutageSpan& span, DayNumberTime firstUtc);

class OutageSource : public SourceOver {
 public:
  // `zone`: the zone of the track's local times (none: they are UTC); it must outlive the source.
  OutageSource(std::unique_ptr<PointSource> inner, std::vector<OutageSpan> spans,
               const TimeZoneRule* zone);

  SourceRead Next(SourcePoint& point) override;

 private:
  bool Lost(DayNumberTime utc) const;

  std::vector<OutageSpan> spans_;
  const TimeZoneRule* zone_;
  std::vector<OutageTimes> times_;  // once the first point is read
  bool haveFix_ = false;
  TrackPoint fix_;  // the last point with a fix
  double course_ = 0;
  bool lost_ = false;  // the previous point was in an outage
  TrackPoint previous_;
};
