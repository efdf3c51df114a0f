#include <windows.h>
// timeapi.h after windows.h: it needs its types.
#include <timeapi.h>

#include "platform/PreciseTime.h"

namespace {

class PerformanceCounter : public TickCounter {
 public:
  PerformanceCounter() { QueryPerformanceFrequency(&frequency_); }
  uint32_t Now() override {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    // Whole seconds and the rest apart, so the product never overflows 64 bits.
    const uint64_t ticks = static_cast<uint64_t>(count.QuadPart);
    const uint64_t perSecond = static_cast<uint64_t>(frequency_.QuadPart);
    const uint64_t ms = ticks / perSecond * 1000u + ticks % perSecond * 1000u / perSecond;
    return static_cast<uint32_t>(ms);
  }

 private:
  LARGE_INTEGER frequency_;
};

}  // namespace

TickCounter& PreciseTickCounter() {
  static PerformanceCounter counter;
  return counter;
}

FineTimerResolution::FineTimerResolution() : active_(timeBeginPeriod(1) == TIMERR_NOERROR) {}

FineTimerResolution::~FineTimerResolution() {
  if (active_) timeEndPeriod(1);
}
