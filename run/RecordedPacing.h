#pragma once
// Pacing by the track's own time stamps, faster or slower by a factor.
#include <cstdint>
#include <functional>
#include <string>

#include "run/Pacing.h"
#include "run/ReplayHost.h"
#include "run/RunChoice.h"

// Point k is due at start + (t_k - t_first) / factor, reckoned from the schedule and never from
// when the previous point actually went out, so the time the outputs take never adds up into
// drift. A gap longer than the limit waits only that long; a point whose time stamp came from
// the clock, or goes back in time, waits the fixed delay instead; both start the schedule
// afresh from that point. The waits end within a message of a stop, and a pause holds the
// schedule: after Resume the points keep their spacing.
class RecordedPacing : public Pacing {
 public:
  // `delayMs`: what a point whose time stamp cannot be trusted waits.
  RecordedPacing(RecordedPace pace, RunControl& control, std::function<int32_t()> delayMs)
      : pace_(pace), control_(control), delayMs_(std::move(delayMs)) {}

  bool BeforePoint(const TrackPoint& point, bool timeFromClock, RunTimer& timer) override;
  void BetweenSentences(uint32_t rmcAt, RunTimer& timer) override;
  void AfterLine(std::optional<uint32_t>, RunTimer&) override {}

 private:
  // False when a stop was asked for, or a newer run took over, before the point was due.
  bool WaitUntilDue(RunTimer& timer);

  RecordedPace pace_;
  RunControl& control_;
  std::function<int32_t()> delayMs_;

  bool started_ = false;
  uint32_t origin_ = 0;      // the tick the first point was due at
  double dueMs_ = 0;         // when the current point is due, from origin_
  double slotMs_ = 0;        // from the previous point's due time to this one's
  bool haveAnchor_ = false;  // false after a clock time stamp: the next point restarts
  double anchorTime_ = 0;    // the time stamp the schedule is reckoned from
  double anchorDueMs_ = 0;   // and when that point was due
  double previousTime_ = 0;  // the previous point's time stamp
};
