#include "platform/PreciseTime.h"

// The monotonic clock is already fine; the tick counter reads it.
TickCounter& PreciseTickCounter() { return SystemTickCounter(); }

FineTimerResolution::FineTimerResolution() = default;
FineTimerResolution::~FineTimerResolution() = default;
