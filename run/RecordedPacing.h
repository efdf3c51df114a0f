#pragma once
// Pacing by the track's own time stamps, faster or slower by a factor.
#include <cstdint>
#include <functional>
#include <string>

#include "run/Pacing.h"
#include "run/ReplayHost.h"

// Point k is due at start + (t_k - t_first) / factor, reckoned from the schedule and never from
// when the previous point actually went out, so the time the outputs take never adds up into
// drift. A gap longer than the limit waits only that long; a point whose time stamp came from
// the clock, or goes back in time, waits the fixed delay instead; both start the schedule
// afresh from that point. The waits end within a message of a stop, and a pause holds the
// schedule: after Resume the points keep their spacing.
// With steering the factor is multiplied by its speed scale. When the scale changes the schedule
// is reckoned anew from the previous point at the new factor, also for the point being waited
// for; a jump asked for ends the wait (BeforePoint answers false) and the run's Restart then
// starts the schedule afresh from the point the jump lands on.
class RecordedPacing : public Pacing {
 public:
  // `delayMs`: what a point whose time stamp cannot be trusted waits.
  RecordedPacing(RecordedPace pace, RunControl& control, std::function<int32_t()> delayMs,
                 RunSteering* steering = nullptr)
      : pace_(pace), control_(control), delayMs_(std::move(delayMs)), steering_(steering) {}

  bool BeforePoint(const TrackPoint& point, bool timeFromClock, RunTimer& timer) override;
  void BetweenSentences(uint32_t rmcAt, RunTimer& timer) override;
  void AfterLine(std::optional<uint32_t>, RunTimer&) override {}
  void Held(uint32_t ticks) override { origin_ += ticks; }
  void Restart() override { started_ = false; }

 private:
  double Scale() const { return steering_ ? steering_->SpeedScale() : 1; }
  // When the current point is due, from the previous one's due time and the factor now;
  // `nowMs`: the schedule's time now, in the count of the due times.
  void Schedule(double nowMs);
  // False when a stop was asked for, or a newer run took over, before the point was due; or a
  // jump was asked for.
  bool WaitUntilDue(RunTimer& timer);

  RecordedPace pace_;
  RunControl& control_;
  std::function<int32_t()> delayMs_;
  RunSteering* steering_;

  bool started_ = false;
  uint32_t origin_ = 0;      // the tick the first point was due at
  double dueMs_ = 0;         // when the current point is due, from origin_
  double slotMs_ = 0;        // from the previous point's due time to this one's
  bool haveAnchor_ = false;  // false after a clock time stamp: the next point restarts
  double anchorTime_ = 0;    // the time stamp the schedule is reckoned from
  double anchorDueMs_ = 0;   // and when that point was due
  double previousTime_ = 0;  // the previous point's time stamp
  double previousDue_ = 0;   // and when it was due
  double pointTime_ = 0;     // the current point's time stamp
  bool untimed_ = false;     // its stamp cannot be trusted: it waits the delay
  double scale_ = 1;         // the steering's scale the schedule was reckoned at
};
