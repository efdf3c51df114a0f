#pragma once
// The run's view of time: the tick counter, and waits that keep the thread's messages flowing
// (so the window stays alive and its buttons work while a replay waits).
#include <cstdint>
#include <functional>

#include "platform/Clock.h"
#include "run/ReplayHost.h"
#include "run/RunSteering.h"

class RunTimer {
 public:
  RunTimer(TickCounter& ticks, MessagePump& pump) : ticks_(ticks), pump_(pump) {}

  uint32_t Now() { return ticks_.Now(); }
  // Waits `ms` from now, dispatching messages meanwhile.
  void Wait(int32_t ms) { WaitSince(Now(), ms); }
  // Waits until `ms` after `start`, an earlier reading of Now().
  void WaitSince(uint32_t start, int32_t ms) { WaitSinceUnless(start, ms, endWaits_); }
  // The same, ending early as soon as `unless` answers true after a message.
  void WaitSinceUnless(uint32_t start, int32_t ms, const std::function<bool()>& unless);
  // Dispatches the messages that are waiting.
  void Dispatch();
  // Holds while the run is paused, looking every 100 ms and at once after a message that resumes
  // or stops it, or asks the steering for a jump; answers how many ticks it held.
  uint32_t HoldWhilePaused(RunControl& control, RunSteering* steering = nullptr);

  // Every wait ends early once `condition` holds: the command line's Ctrl-C ends a long delay
  // at once, while the window lets a wait in progress run out.
  void EndWaitsWhen(std::function<bool()> condition) { endWaits_ = std::move(condition); }
  // Asked after every wait and dispatch: once it holds (a Start click of the window handled in
  // one of the waits, a newer run that started and ended there), the run is superseded: it
  // leaves the outputs and the map's mode to the newer one and ends.
  void SupersededWhen(std::function<bool()> condition) { supersededWhen_ = std::move(condition); }
  bool Superseded() const { return superseded_; }

 private:
  void AfterMessages();

  TickCounter& ticks_;
  MessagePump& pump_;
  std::function<bool()> endWaits_;
  std::function<bool()> supersededWhen_;
  bool superseded_ = false;
};
