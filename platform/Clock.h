#pragma once
// Time as the rest of the code sees it: a 32-bit millisecond tick counter that wraps, and the
// local and UTC calendar clocks. All are seams, so tests run on virtual time and pinned dates.
#include <cstdint>

class TickCounter {
 public:
  virtual ~TickCounter() = default;
  // Milliseconds since some fixed moment, wrapping at 2^32.
  virtual uint32_t Now() = 0;
};

// The operating system's millisecond counter.
TickCounter& SystemTickCounter();

struct LocalDateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalDateTime Now() = 0;
};

// The operating system's local date and time.
LocalClock& SystemLocalClock();

// A clock that always tells the same moment.
class FixedLocalClock : public LocalClock {
 public:
  explicit FixedLocalClock(const LocalDateTime& moment) : moment_(moment) {}
  LocalDateTime Now() override { return moment_; }

 private:
  LocalDateTime moment_;
};

// A date and time in UTC. The same fields as LocalDateTime, but a type of its own: a local time
// never passes for a UTC one unnoticed.
struct UtcDateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class UtcClock {
 public:
  virtual ~UtcClock() = default;
  virtual UtcDateTime Now() = 0;
};

// The operating system's UTC date and time.
UtcClock& SystemUtcClock();

// A UTC clock that always tells the same moment.
class FixedUtcClock : public UtcClock {
 public:
  explicit FixedUtcClock(const UtcDateTime& moment) : moment_(moment) {}
  UtcDateTime Now() override { return moment_; }

 private:
  UtcDateTime moment_;
};
