#include <time.h>

#include "platform/HourlyOffsetCache.h"
#include "platform/TimeZone.h"

namespace {

// 1 January 1970 as a day number.
constexpr int64_t kUnixEpochDay = 25569;

class PosixTimeZone : public TimeZoneRule {
 public:
  int32_t OffsetAtUtc(int64_t utcSeconds) const override {
    const time_t t = static_cast<time_t>(utcSeconds - kUnixEpochDay * 86400);
    tm local;
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
  }
};

}  // namespace

std::unique_ptr<TimeZoneRule> SystemTimeZone() {
  // localtime_r need not look at TZ again; the zone is read here, once.
  tzset();
  return std::make_unique<HourlyOffsetCache>(std::make_unique<PosixTimeZone>());
}
