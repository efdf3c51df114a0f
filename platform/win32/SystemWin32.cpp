/*
 * Supplies the system's tick count, local time and UTC time through stateless objects, each a
 * function-local static built on first use and returned by reference.
 */
#include <windows.h>

#include "platform/Clock.h"

namespace {

class Win32TickCounter : public TickCounter {
 public:
  // Milliseconds since system start, wrapping to 0 after about 49.7 days; unsigned subtraction
  // survives the wrap: 5 - 4294967290 gives 11.
  uint32_t Now() override { return GetTickCount(); }
};

class Win32LocalClock : public LocalClock {
 public:
  LocalDateTime Now() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  }
};

class Win32UtcClock : public UtcClock {
 public:
  UtcDateTime Now() override {
    SYSTEMTIME t;
    GetSystemTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  }
};

}  // namespace

TickCounter& SystemTickCounter() {
  static Win32TickCounter counter;
  return counter;
}

LocalClock& SystemLocalClock() {
  static Win32LocalClock clock;
  return clock;
}

UtcClock& SystemUtcClock() {
  static Win32UtcClock clock;
  return clock;
}
