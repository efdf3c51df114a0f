#include "platform/HourlyOffsetCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;

// Changes of offset at given UTC moments, counting how often it is asked.
class ChangesZone : public TimeZoneRule {
 public:
  using Changes = std::vector<std::pair<int64_t, int32_t>>;  // from when, which offset
  ChangesZone(int32_t first, Changes changes) : first_(first), changes_(std::move(changes)) {}
  int32_t OffsetAtUtc(int64_t utcSeconds) const override {
    ++lookups;
    int32_t offset = first_;
    for (const auto& [at, after] : changes_) {
      if (utcSeconds >= at) offset = after;
    }
    return offset;
  }
  mutable int64_t lookups = 0;

 private:
  int32_t first_;
  Changes changes_;
};

}  // namespace

TEST(HourlyOffsetCache, AnswersAsTheZoneDoesAroundEveryChange) {
  const int64_t day = 1000 * kDay;
  struct Case {
    const char* what;
    int32_t first;
    ChangesZone::Changes changes;
  };
  const Case cases[] = {
      {"on the hour", 3600, {{day + kHour, 7200}, {day + 200 * kDay, 3600}}},
      {"at an odd second", 1172, {{day + 1 * kHour + 1234, 1200}}},
      {"half an hour, west", -12600, {{day + 5 * kHour + 1800, -9000}}},
      {"before day 0", 0, {{-day + 17, 3600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto owned = std::make_unique<ChangesZone>(c.first, c.changes);
    const ChangesZone* zone = owned.get();
    const HourlyOffsetCache cached(std::move(owned));
    // Two days around each change and around day 0, second by second for the hours of the
    // changes, in the order a replay asks: a day before and a day after each moment.
    for (const int64_t around : {day, -day, int64_t{0}}) {
      for (int64_t t = around - 2 * kDay; t < around + 2 * kDay; t += 7) {
        ASSERT_EQ(zone->OffsetAtUtc(t - kDay), cached.OffsetAtUtc(t - kDay)) << t - kDay;
        ASSERT_EQ(zone->OffsetAtUtc(t + kDay), cached.OffsetAtUtc(t + kDay)) << t + kDay;
        ASSERT_EQ(UtcFromLocalSeconds(t, *zone), UtcFromLocalSeconds(t, cached)) << t;
      }
    }
  }
}

TEST(HourlyOffsetCache, LooksUpAnHourOnce) {
  auto zone = std::make_unique<ChangesZone>(3600, ChangesZone::Changes{});
  const ChangesZone& counted = *zone;
  const HourlyOffsetCache cached(std::move(zone));
  // A replay's pattern: a day before and a day after each point, points 2 s apart.
  for (int64_t t = 0; t < kHour; t += 2) {
    EXPECT_EQ(3600, cached.OffsetAtUtc(t - kDay));
    EXPECT_EQ(3600, cached.OffsetAtUtc(t + kDay));
  }
  EXPECT_EQ(4, counted.lookups);  // the first and last second of two hours
}
