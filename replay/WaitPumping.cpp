#include "replay/WaitPumping.h"

void WaitPumping(int32_t ms, TickCounter& ticks, MessagePump& pump) {
  if (ms <= 0) return;
  const uint32_t start = ticks.Now();
  const uint32_t wanted = static_cast<uint32_t>(ms);
  for (;;) {
    // Unsigned subtraction keeps the elapsed time right across the counter's wrap.
    uint32_t elapsed = ticks.Now() - start;
    if (elapsed >= wanted) return;
    pump.ProcessMessages();
    elapsed = ticks.Now() - start;
    if (elapsed >= wanted) return;
    pump.WaitForMessage(wanted - elapsed);
  }
}
