#include <sys/time.h>
#include <time.h>

#include "platform/Clock.h"
#include "platform/PreciseTime.h"

namespace {

class PosixTickCounter : public TickCounter {
 public:
  uint32_t Now() override {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps about every 49.7 days: 4294967297 ms reads as 1.
    return static_cast<uint32_t>(ms);
  }
};

class PosixLocalClock : public LocalClock {
 public:
  LocalDateTime Now() override {
    timeval tv;
    gettimeofday(&tv, nullptr);
    time_t seconds = tv.tv_sec;
    tm local;
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0; 1999 microseconds become 1 ms, cut off and not
    // rounded.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(tv.tv_usec / 1000)};
  }
};

class PosixUtcClock : public UtcClock {
 public:
  UtcDateTime Now() override {
    timeval tv;
    gettimeofday(&tv, nullptr);
    time_t seconds = tv.tv_sec;
    tm utc;
    gmtime_r(&seconds, &utc);
    return {utc.tm_year + 1900,
            utc.tm_mon + 1,
            utc.tm_mday,
            utc.tm_hour,
            utc.tm_min,
            utc.tm_sec,
            static_cast<int>(tv.tv_usec / 1000)};
  }
};

}  // namespace

TickCounter& SystemTickCounter() {
  static PosixTickCounter counter;
  return counter;
}

LocalClock& SystemLocalClock() {
  static PosixLocalClock clock;
  return clock;
}

UtcClock& SystemUtcClock() {
  static PosixUtcClock clock;
  return clock;
}

// The monotonic clock is already fine; the tick counter reads it.
TickCounter& PreciseTickCounter() { return SystemTickCounter(); }

FineTimerResolution::FineTimerResolution() = default;
FineTimerResolution::~FineTimerResolution() = default;
