#pragma once
// Turning local wall-clock times into UTC. Moments are whole seconds counted from 30 December
// 1899 00:00, the start of the day numbers, either on the local clock or in UTC.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class TimeZoneRule {
 public:
  virtual ~TimeZoneRule() = default;
  // Local time minus UTC, in seconds, at the given UTC moment.
  virtual int32_t OffsetAtUtc(int64_t utcSeconds) const = 0;
};

// One offset all year round; 0 when the local times are UTC already.
class FixedOffsetZone : public TimeZoneRule {
 public:
  explicit FixedOffsetZone(int32_t offsetSeconds) : offset_(offsetSeconds) {}
  int32_t OffsetAtUtc(int64_t) const override { return offset_; }

 private:
  int32_t offset_;
};

// The operating system's zone as it is set when this is called, daylight saving and the rules
// of past years included. It keeps the last year's rules at hand: one per thread.
std::unique_ptr<TimeZoneRule> SystemTimeZone();

// The UTC moment at which the local clock showed `localSeconds`. Around a change of offset:
// - a local time that never occurred (the clock jumped over it) is read with the offset of before
//   the change, as if the clock had not moved yet: 02:30 on a spring-forward night in Berlin
//   is 01:30 UTC, the moment the clock shows 03:30;
// - a local time that occurred twice (the clock went back) is the earlier of the two moments,
//   still with the offset of before the change: 02:30 on an autumn night in Berlin, daylight
//   time, is 00:30 UTC.
// Assumes, as every real zone does, at most one change of offset within two days.
int64_t UtcFromLocalSeconds(int64_t localSeconds, const TimeZoneRule& zone);

// The seconds of an offset written "+HH:MM" or "-HH:MM" (hours 00-23, minutes 00-59, the sign
// required); nothing for any other text.
std::optional<int32_t> ParseUtcOffset(std::string_view text);
