#pragma once
#include <cstdint>
#include <functional>

#include "platform/Clock.h"
#include "run/ReplayHost.h"

// Returns no earlier than `ms` milliseconds after the call, measured on the 32-bit tick counter
// with wrap-around arithmetic, dispatching every pending message meanwhile. It blocks on the
// message queue between messages instead of spinning. ms <= 0 returns at once.
void WaitPumping(int32_t ms, TickCounter& ticks, MessagePump& pump);

// The same, but measured from `start`, an earlier reading of the tick counter: the time spent
// since then counts toward the wait.
// `abandon`, when given, is asked after every dispatch: the wait ends early when it says so.
void WaitPumpingSince(uint32_t start, int32_t ms, TickCounter& ticks, MessagePump& pump,
                      const std::function<bool()>& abandon = {});
