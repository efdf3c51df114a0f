#pragma once
// Time fine enough for a fast replay. On Windows the tick counter and the time-outs of waits
// move in steps of the system timer, 15.6 ms unless a program asks for finer: at sixty times a
// 1 Hz track's pace (a point every 16.7 ms) that is a jitter as large as the step.
#include "platform/Clock.h"

// Milliseconds on the high-resolution counter (QueryPerformanceCounter on Windows, the
// monotonic clock elsewhere), wrapping at 2^32 like the tick counter it stands in for.
TickCounter& PreciseTickCounter();

// While one lives, the system timer runs at 1 ms, so waits end within a millisecond of their
// time-out (timeBeginPeriod / timeEndPeriod on Windows; nothing to do elsewhere).
class FineTimerResolution {
 public:
  FineTimerResolution();
  ~FineTimerResolution();
  FineTimerResolution(const FineTimerResolution&) = delete;
  FineTimerResolution& operator=(const FineTimerResolution&) = delete;

 private:
  // Read by the Windows implementation only; clang warns of it elsewhere.
  [[maybe_unused]] bool active_ = false;
};
