#include "platform/HourlyOffsetCache.h"

namespace {

constexpr int64_t kSecondsPerHour = 3600;
// Far beyond any date the zones know; kept clear of the ends of the integer range.
constexpr int64_t kCachedRange = int64_t{1} << 50;

}  // namespace

int32_t HourlyOffsetCache::OffsetAtUtc(int64_t utcSeconds) const {
  if (utcSeconds <= -kCachedRange || utcSeconds >= kCachedRange) {
    return zone_->OffsetAtUtc(utcSeconds);
  }
  const int64_t intoHour = (utcSeconds % kSecondsPerHour + kSecondsPerHour) % kSecondsPerHour;
  const int64_t start = utcSeconds - intoHour;
  for (int i = 0; i < 2; ++i) {
    if (hours_[i].known && hours_[i].start == start) {
      older_ = 1 - i;
      return hours_[i].offset;
    }
  }
  const int32_t offset = zone_->OffsetAtUtc(start);
  // An hour in which the offset changes is not kept: each moment of it is looked up.
  if (zone_->OffsetAtUtc(start + kSecondsPerHour - 1) != offset) {
    return zone_->OffsetAtUtc(utcSeconds);
  }
  hours_[older_] = {start, offset, true};
  older_ = 1 - older_;
  return offset;
}
