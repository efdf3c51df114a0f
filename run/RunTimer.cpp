#include "run/RunTimer.h"

#include "run/WaitPumping.h"

void RunTimer::WaitSinceUnless(uint32_t start, int32_t ms, const std::function<bool()>& unless) {
  WaitPumpingSince(start, ms, ticks_, pump_, unless);
  AfterMessages();
}

void RunTimer::AfterMessages() {
  if (superseded_ && superseded_()) throw RunSuperseded{};
}

void RunTimer::Dispatch() {
  pump_.ProcessMessages();
  AfterMessages();
}
