/*
 * Waits here pump messages, then ask whether a newer run has taken over. That answer latches in
 * superseded_, which nothing here clears, and it also ends a hold.
 */
#include "run/RunTimer.h"

#include "run/WaitPumping.h"

namespace {
constexpr int32_t kPausePoll = 100;
}  // namespace

void RunTimer::WaitSinceUnless(uint32_t start, int32_t ms, const std::function<bool()>& unless) {
  WaitPumpingSince(start, ms, ticks_, pump_, unless);
  AfterMessages();
}

void RunTimer::AfterMessages() {
  if (supersededWhen_ && supersededWhen_()) superseded_ = true;
}

void RunTimer::Dispatch() {
  pump_.ProcessMessages();
  AfterMessages();
}

uint32_t RunTimer::HoldWhilePaused(RunControl& control, RunSteering* steering) {
  const auto held = [&control, steering] {
    return control.Paused() && !control.StopRequested() &&
           !(steering && steering->JumpAsked() != 0);
  };
  if (!held() || superseded_) return 0;  // the common case reads no clock
  const uint32_t from = Now();
  while (held() && !superseded_) {
    WaitSinceUnless(Now(), kPausePoll, [&held] { return !held(); });
  }
  // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ticks.
  return Now() - from;
}
