#include "standin/TimedEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TimedEvent, MillisecondsWithThreeDecimals) {
  struct Case {
    int64_t counts;
    int64_t countsPerSecond;
    const char* event;
    std::string expected;
  };
  const Case cases[] = {
      {0, 10000000, "START", "0.000 START"},
      {123456789, 10000000, "STOP", "12345.678 STOP"},
      {10050, 10000000, "x", "1.005 x"},  // zeros inside the fraction are kept
      {9, 10000000, "x", "0.000 x"},      // below a microsecond: cut
      {3000000001, 3000000000, "x", "1000.000 x"},
      {1234567, 1000, "x", "1234567.000 x"},  // a counter of whole milliseconds
      // Forty days of uptime at 10 MHz and at 3 GHz: no overflow on the way.
      {34560000000000, 10000000, "x", "3456000000.000 x"},
      {10368000000000001, 3000000000, "x", "3456000000.000 x"},
      {10000000, 10000000, "$GPRMC,120000,A*00", "1000.000 $GPRMC,120000,A*00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.counts) + " / " + std::to_string(c.countsPerSecond));
    EXPECT_EQ(TimedEvent(c.counts, c.countsPerSecond, c.event), c.expected);
  }
}

}  // namespace
