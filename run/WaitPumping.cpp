#include "run/WaitPumping.h"

void WaitPumping(int32_t ms, TickCounter& ticks, MessagePump& pump) {
  if (ms <= 0) return;
  WaitPumpingSince(ticks.Now(), ms, ticks, pump);
}

void WaitPumpingSince(uint32_t start, int32_t ms, TickCounter& ticks, MessagePump& pump,
                      const std::function<bool()>& abandon) {
  if (ms <= 0) return;
  const uint32_t wanted = static_cast<uint32_t>(ms);
  for (;;) {
    // Unsigned subtraction keeps the elapsed time right across the counter's wrap.
    uint32_t elapsed = ticks.Now() - start;
    if (elapsed >= wanted) return;
    pump.ProcessMessages();
    if (abandon && abandon()) return;
    elapsed = ticks.Now() - start;
    if (elapsed >= wanted) return;
    // A system wait tends to end a little after its time-out (about a millisecond for long
    // waits under Wine), and every point's pace adds those up. The last millisecond is waited
    // apart, in a short wait that overshoots far less.
    const uint32_t left = wanted - elapsed;
    pump.WaitForMessage(left > 2 ? left - 1 : left);
  }
}
