#pragma once
// A zone whose offset lookups are dear (the system's: a converted date each time), answered
// from the last hours it looked up. Consecutive track points lie seconds apart, so nearly every
// lookup falls into an hour already known.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/TimeZone.h"

class HourlyOffsetCache : public TimeZoneRule {
 public:
  explicit HourlyOffsetCache(std::unique_ptr<TimeZoneRule> zone) : zone_(std::move(zone)) {}
  // The zone's own answer. An hour is kept when the zone gives the same offset at its first and
  // its last second: no zone changes its offset twice within an hour, so it holds all through.
  int32_t OffsetAtUtc(int64_t utcSeconds) const override;

 private:
  struct KnownHour {
    int64_t start = 0;
    int32_t offset = 0;
    bool known = false;
  };
  std::unique_ptr<TimeZoneRule> zone_;
  // Two, since a local time is turned into UTC by looking a day before it and a day after it.
  mutable KnownHour hours_[2];
  mutable int older_ = 0;  // the one to give up next
};
