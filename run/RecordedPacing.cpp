#include "run/RecordedPacing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr double kMsPerDay = 86400000.0;
// The furthest the schedule reaches, about 142,000 years: a factor and a limit far beyond any
// real replay (--speed 1e-21 --max-gap 1e23) give due times that are clamped here, so that they
// stay whole numbers of milliseconds a 64-bit counter holds.
constexpr double kLongestScheduleMs = 0x1p52;

// Not a number (a factor that is none) counts as no wait.
double Clamped(double ms) { return ms > 0 ? std::min(ms, kLongestScheduleMs) : 0; }
}  // namespace

bool RecordedPacing::BeforePoint(const TrackPoint& point, bool timeFromClock, RunTimer& timer) {
  if (!started_) {
    started_ = true;
    origin_ = timer.Now();
    dueMs_ = anchorDueMs_ = 0;
    anchorTime_ = point.time;
    haveAnchor_ = !timeFromClock;
    previousTime_ = pointTime_ = point.time;
    slotMs_ = kBetweenSentences * 2.0;
    scale_ = Scale();
    return true;
  }
  previousDue_ = dueMs_;
  untimed_ = timeFromClock || !haveAnchor_ || !(point.time >= previousTime_);
  pointTime_ = point.time;
  Schedule(static_cast<double>(timer.Now() - origin_));
  haveAnchor_ = !timeFromClock;
  return WaitUntilDue(timer);
}

void RecordedPacing::Schedule(double nowMs) {
  const double scale = Scale();
  bool rescaled = false;
  if (scale != scale_) {
    // A new speed: the schedule goes on from the previous point, reckoned at the new factor.
    scale_ = scale;
    anchorTime_ = previousTime_;
    anchorDueMs_ = previousDue_;
    rescaled = true;
  }
  const double factor = pace_.factor * scale;
  const double gapMs = Clamped((pointTime_ - anchorTime_) * kMsPerDay / factor);
  const double limitMs = Clamped(pace_.maxGapSeconds * 1000.0);
  if (untimed_ || anchorDueMs_ + gapMs - previousDue_ > limitMs) {
    // No usable time stamp, time going back, or a gap longer than the limit: this point gets a
    // wait of its own and the schedule starts afresh from it.
    const double waitMs = untimed_ ? ScaledDelay(std::max<int32_t>(0, delayMs_()), scale) : limitMs;
    dueMs_ = Clamped(previousDue_ + waitMs);
    anchorDueMs_ = dueMs_;
    anchorTime_ = pointTime_;
  } else {
    dueMs_ = Clamped(anchorDueMs_ + gapMs);
    if (rescaled && dueMs_ < nowMs) {
      // Faster, late in the wait: the point is due now and the schedule starts afresh from it,
      // rather than sending at once every point the new pace would have sent by now.
      dueMs_ = anchorDueMs_ = nowMs;
      anchorTime_ = pointTime_;
    }
  }
  slotMs_ = dueMs_ - previousDue_;
}

bool RecordedPacing::WaitUntilDue(RunTimer& timer) {
  const auto jumpAsked = [this] { return steering_ && steering_->JumpAsked() != 0; };
  const auto interrupted = [this, &jumpAsked] {
    return control_.StopRequested() || control_.Paused() || jumpAsked() || Scale() != scale_;
  };
  for (;;) {
    if (control_.StopRequested() || timer.Superseded() || jumpAsked()) break;
    if (control_.Paused()) {
      // The schedule stands still while paused.
      origin_ += timer.HoldWhilePaused(control_, steering_);
      continue;
    }
    if (Scale() != scale_) Schedule(static_cast<double>(timer.Now() - origin_));
    // To the nearest millisecond: the counter counts no finer, and a time stamp's last bits
    // should not make a wait a millisecond longer.
    const int64_t left = std::llround(dueMs_) - static_cast<int64_t>(timer.Now() - origin_);
    if (left <= 0) {
      previousTime_ = pointTime_;
      return true;
    }
    timer.WaitSinceUnless(timer.Now(), static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)),
                          interrupted);
  }
  previousTime_ = pointTime_;
  return false;
}

void RecordedPacing::BetweenSentences(uint32_t rmcAt, RunTimer& timer) {
  // The two sentences keep their spacing inside the point's slot, closer when it is short.
  const double gap = std::min<double>(kBetweenSentences, slotMs_ / 2);
  timer.WaitSinceUnless(rmcAt, static_cast<int32_t>(gap),
                        [this] { return control_.StopRequested(); });
}
