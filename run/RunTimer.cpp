#include "run/RunTimer.h"

#include "run/WaitPumping.h"

void RunTimer::Wait(int32_t ms) {
  WaitPumping(ms, ticks_, pump_);
  AfterMessages();
}

void RunTimer::WaitSince(uint32_t start, int32_t ms) {
  WaitPumpingSince(start, ms, ticks_, pump_);
  AfterMessages();
}

void RunTimer::Dispatch() {
  pump_.ProcessMessages();
  AfterMessages();
}
