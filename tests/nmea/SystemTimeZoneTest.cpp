// The system's zone rules as the standard sentences use them, for the zone named by TZ (set for
// each run of this program by CTest; Wine takes its zone from TZ as well).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "nmea/UtcTime.h"
#include "track/DayNumber.h"

namespace {

// A clock reading to the minute. The test adds a quarter of a second to it on both sides.
struct Moment {
  int year, month, day, hour, minute;
};

// One local reading in the named zone and the UTC moment it must turn into.
struct Case {
  const char* zone;
  const char* what;
  Moment local;
  Moment utc;
};

// Gaps are read with the offset of before the change, overlaps as the earlier (daylight) time.
const Case kCases[] = {
    {"Europe/Berlin", "winter", {2024, 1, 15, 12, 0}, {2024, 1, 15, 11, 0}},
    {"Europe/Berlin", "summer, across midnight", {2024, 7, 1, 0, 30}, {2024, 6, 30, 22, 30}},
    {"Europe/Berlin", "before the gap", {2024, 3, 31, 1, 30}, {2024, 3, 31, 0, 30}},
    {"Europe/Berlin", "in the gap", {2024, 3, 31, 2, 30}, {2024, 3, 31, 1, 30}},
    {"Europe/Berlin", "after the gap", {2024, 3, 31, 3, 30}, {2024, 3, 31, 1, 30}},
    {"Europe/Berlin", "in the overlap", {2024, 10, 27, 2, 30}, {2024, 10, 27, 0, 30}},
    {"Europe/Berlin", "after the overlap", {2024, 10, 27, 3, 30}, {2024, 10, 27, 2, 30}},
    {"America/New_York", "in the gap", {2024, 3, 10, 2, 30}, {2024, 3, 10, 7, 30}},
    {"America/New_York", "in the overlap", {2024, 11, 3, 1, 30}, {2024, 11, 3, 5, 30}},
    {"America/New_York", "after the overlap", {2024, 11, 3, 2, 30}, {2024, 11, 3, 7, 30}},
    {"America/New_York", "across year end", {2024, 12, 31, 20, 0}, {2025, 1, 1, 1, 0}},
    {"America/New_York", "rules of 2006", {2006, 3, 15, 12, 0}, {2006, 3, 15, 17, 0}},
    {"Australia/Sydney", "across year end", {2025, 1, 1, 9, 30}, {2024, 12, 31, 22, 30}},
    {"Australia/Sydney", "in the overlap", {2024, 4, 7, 2, 30}, {2024, 4, 6, 15, 30}},
    {"Australia/Sydney", "after the overlap", {2024, 4, 7, 3, 0}, {2024, 4, 6, 17, 0}},
    {"Australia/Sydney", "in the gap", {2024, 10, 6, 2, 30}, {2024, 10, 5, 16, 30}},
    {"Australia/Sydney", "winter", {2024, 7, 1, 12, 0}, {2024, 7, 1, 2, 0}},
};

// Minutes and seconds are padded, the other fields are not. That does no harm, as the expected and
// the actual time both pass through here.
std::string Text(const UtcTime& t) {
  const auto two = [](int v) { return (v < 10 ? ":0" : ":") + std::to_string(v); };
  return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) +
         " " + std::to_string(t.hour) + two(t.minute) + two(t.second) + "." +
         std::to_string(t.hundredths);
}

std::string Text(const Moment& m) {
  // The 25 hundredths match the 0.25 s added to the local stamp in the test.
  return Text(UtcTime{true, m.year, m.month, m.day, m.hour, m.minute, 0, 25});
}

}  // namespace

TEST(SystemTimeZone, FollowsTheZoneRulesOfEachDate) {
  const char* zone = std::getenv("TZ");
  // Stops the test before a null pointer is made into a std::string below.
  ASSERT_NE(zone, nullptr) << "run with TZ set";
  // One rule object serves all dates of the zone, so it must look up the rules of each year. In
  // New York 15 March 2006 was still winter time, so noon is 17:00 UTC; the rules in force since
  // 2007 would give 16:00.
  const auto rule = SystemTimeZone();
  int checked = 0;
  for (const Case& c : kCases) {
    if (std::string(zone) != c.zone) continue;
    SCOPED_TRACE(std::string(c.zone) + ", " + c.what);
    const Moment& l = c.local;
    // Whole days plus the fraction of the day: noon is (43200 + 0.25) / 86400.
    const DayNumberTime local =
        EncodeDate(l.year, l.month, l.day) + (l.hour * 3600 + l.minute * 60 + 0.25) / 86400;
    EXPECT_EQ(Text(UtcFromLocal(local, *rule)), Text(c.utc));
    ++checked;
  }
  // With a TZ that no case names, the loop skips everything and the test would pass without having
  // tested a thing.
  EXPECT_GT(checked, 0) << "no cases for TZ=" << zone;
}
