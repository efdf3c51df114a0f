#include <windows.h>

#include "platform/HourlyOffsetCache.h"
#include "platform/TimeZone.h"

namespace {

// 1 January 1601, where FILETIME counts from, as a day number; and the last day SYSTEMTIME holds.
constexpr int64_t kFileTimeEpochDay = -109205;
constexpr int64_t kLastSystemTimeDay = 10565736;  // 31 December 30827
constexpr int64_t kTicksPerSecond = 10000000;

class Win32TimeZone : public TimeZoneRule {
 public:
  Win32TimeZone() {
    if (GetDynamicTimeZoneInformation(&zone_) == TIME_ZONE_ID_INVALID) zone_ = {};
  }

  int32_t OffsetAtUtc(int64_t utcSeconds) const override {
    // Before 1601 the rules of 1601 hold; the system keeps no older ones anyway.
    int64_t seconds = utcSeconds - kFileTimeEpochDay * 86400;
    if (seconds < 0) seconds = 0;
    if (seconds > (kLastSystemTimeDay - kFileTimeEpochDay) * 86400) return 0;
    const uint64_t ticks = static_cast<uint64_t>(seconds) * kTicksPerSecond;
    FILETIME utcFile{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc, local;
    FILETIME localFile;
    if (!FileTimeToSystemTime(&utcFile, &utc)) return 0;
    if (utc.wYear != year_) {
      // The rules of that year, where the system keeps rules that changed over the years.
      if (!GetTimeZoneInformationForYear(utc.wYear, &zone_, &yearRules_)) return 0;
      year_ = utc.wYear;
    }
    if (!SystemTimeToTzSpecificLocalTime(&yearRules_, &utc, &local) ||
        !SystemTimeToFileTime(&local, &localFile)) {
      return 0;
    }
    const uint64_t localTicks =
        (static_cast<uint64_t>(localFile.dwHighDateTime) << 32) | localFile.dwLowDateTime;
    return static_cast<int32_t>((static_cast<int64_t>(localTicks) - static_cast<int64_t>(ticks)) /
                                kTicksPerSecond);
  }

 private:
  // GetTimeZoneInformationForYear takes it by a non-const pointer, but only reads it.
  mutable DYNAMIC_TIME_ZONE_INFORMATION zone_{};
  // The rules of the year asked for last: looking them up costs far more than applying them.
  mutable WORD year_ = 0;
  mutable TIME_ZONE_INFORMATION yearRules_{};
};

}  // namespace

std::unique_ptr<TimeZoneRule> SystemTimeZone() {
  return std::make_unique<HourlyOffsetCache>(std::make_unique<Win32TimeZone>());
}
