/*
 * Checks on virtual time that a pumping wait lasts its full length while due events still run, and
 * ends at once when no time is left.
 */
#include "run/WaitPumping.h"

#include <gtest/gtest.h>

#include "tests/run/ReplayFakes.h"

TEST(WaitPumping, WaitsFullTimeAndDispatchesMeanwhile) {
  // The last start is 16 ms short of the 32-bit wrap, so the 50 ms wait must count across it.
  for (uint32_t start : {0u, 1000u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(start);
    VirtualTime time(start);
    bool ran = false;
    time.At(30, [&] { ran = true; });
    WaitPumping(50, time, time);
    EXPECT_EQ(time.Elapsed(), 50u);
    EXPECT_TRUE(ran);
  }
}

TEST(WaitPumping, NonPositiveReturnsAtOnceWithoutDispatching) {
  for (int32_t ms : {0, -1, INT32_MIN}) {
    VirtualTime time;
    WaitPumping(ms, time, time);
    EXPECT_EQ(time.Elapsed(), 0u);
    EXPECT_EQ(time.Dispatches(), 0);
  }
}

TEST(WaitPumping, SinceCountsTheTimeAlreadySpent) {
  VirtualTime time;
  const uint32_t start = time.Now();
  time.Advance(30);
  // 30 of the 50 ms are spent, so this waits 20 more.
  WaitPumpingSince(start, 50, time, time);
  EXPECT_EQ(time.Elapsed(), 50u);
  WaitPumpingSince(start, 20, time, time);  // already past: returns at once
  EXPECT_EQ(time.Elapsed(), 50u);
}
