// When a target reports: the intervals at the edges of their speeds, the moored rule, the static
// reports every 6 minutes and the spread of targets started together.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ais/ReportSchedule.h"

namespace {

// The reports of a target from 0 to `until`, asked for every `step` seconds as a run would.
std::vector<DueReport> ReportsOf(AisClass cls, uint32_t mmsi, const ReportSchedule::SpeedAt& speed,
                                 double until, double step = 1) {
  ReportSchedule schedule(cls, mmsi);
  std::vector<DueReport> due;
  for (double t = 0; t <= until; t += step) schedule.Until(t, speed, due);
  return due;
}

std::vector<double> MomentsOf(const std::vector<DueReport>& due, AisReport report) {
  std::vector<double> moments;
  for (const DueReport& d : due)
    if (d.report == report) moments.push_back(d.seconds);
  return moments;
}

TEST(ReportSchedule, IntervalsAtTheEdgesOfTheSpeeds) {
  struct Case {
    AisClass cls;
    double knots;
    double interval;
  };
  const Case cases[] = {
      {AisClass::A, 0.5, 10},  {AisClass::A, 13.9, 10}, {AisClass::A, 14, 6},
      {AisClass::A, 23, 6},    {AisClass::A, 23.1, 2},  {AisClass::A, 102.3, 2},
      {AisClass::B, 1.9, 180}, {AisClass::B, 2, 30},    {AisClass::B, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.cls == AisClass::A ? "A at " : "B at ") + std::to_string(c.knots));
    const auto due = ReportsOf(
        c.cls, 211000001, [&](double) { return c.knots; }, 1000);
    const auto positions =
        MomentsOf(due, c.cls == AisClass::A ? AisReport::PositionA : AisReport::PositionB);
    ASSERT_GE(positions.size(), 4u);
    EXPECT_LT(positions[0], c.interval) << "the first report within its first interval";
    for (size_t i = 1; i < positions.size(); ++i)
      EXPECT_DOUBLE_EQ(positions[i] - positions[i - 1], c.interval) << i;
    for (const DueReport& d : due) {
      if (c.cls == AisClass::A) {
        EXPECT_EQ(d.status, NavigationStatus::UnderWayUsingEngine);
      }
    }
  }
}

TEST(ReportSchedule, MooredAfterThreeMinutesBelowHalfAKnotAndUnderWayOnceMoving) {
  // Slow from the start, moving again at 1000 s.
  const auto speed = [](double t) { return t < 1000 ? 0.3 : 8.0; };
  ReportSchedule schedule(AisClass::A, 211000002);
  std::vector<DueReport> due;
  for (double t = 0; t <= 1100; t += 1) schedule.Until(t, speed, due);
  const auto positions = MomentsOf(due, AisReport::PositionA);
  std::vector<double> gaps;
  std::vector<NavigationStatus> statuses;
  for (const DueReport& d : due)
    if (d.report == AisReport::PositionA) statuses.push_back(d.status);
  for (size_t i = 1; i < positions.size(); ++i) gaps.push_back(positions[i] - positions[i - 1]);

  // Under way at 10 s while slow for less than 3 min, then moored at 3 min.
  size_t firstMoored = 0;
  while (firstMoored < statuses.size() && statuses[firstMoored] != NavigationStatus::Moored)
    ++firstMoored;
  ASSERT_LT(firstMoored, statuses.size());
  EXPECT_GE(positions[firstMoored], kMooredAfter);
  EXPECT_LT(positions[firstMoored], kMooredAfter + kCheckStep) << "reported when it is found";
  for (size_t i = 0; i + 1 < firstMoored; ++i) EXPECT_DOUBLE_EQ(gaps[i], 10) << i;
  size_t moving = firstMoored;
  while (moving < positions.size() && positions[moving] < 1000) {
    if (moving > firstMoored) {
      EXPECT_DOUBLE_EQ(gaps[moving - 1], 180) << moving;
    }
    EXPECT_EQ(statuses[moving], NavigationStatus::Moored);
    ++moving;
  }
  // Once moving the next report comes at the next look (the last moored one is more than 10 s
  // before), under way, and 10 s apart after it.
  ASSERT_LT(moving + 2, positions.size());
  EXPECT_GE(positions[moving], 1000);
  EXPECT_LT(positions[moving], 1000 + kCheckStep);
  EXPECT_EQ(statuses[moving], NavigationStatus::UnderWayUsingEngine);
  EXPECT_DOUBLE_EQ(gaps[moving], 10);
}

TEST(ReportSchedule, SpeedingUpBringsTheNextReportForward) {
  // At 10 kn (10 s) until 100 s, then 30 kn (2 s): no gap of 10 s after it.
  const auto speed = [](double t) { return t < 100 ? 10.0 : 30.0; };
  const auto positions =
      MomentsOf(ReportsOf(AisClass::A, 211000003, speed, 200, 0.5), AisReport::PositionA);
  const auto after =
      std::find_if(positions.begin(), positions.end(), [](double t) { return t >= 100; });
  ASSERT_NE(after, positions.end());
  EXPECT_LE(*after - 100, 2.0);
  for (auto t = after + 1; t != positions.end(); ++t) EXPECT_DOUBLE_EQ(*t - *(t - 1), 2.0);
}

TEST(ReportSchedule, StaticReportsWithTheFirstAndEverySixMinutes) {
  struct Case {
    AisClass cls;
    std::vector<AisReport> statics;
  };
  const Case cases[] = {
      {AisClass::A, {AisReport::StaticVoyage}},
      {AisClass::B, {AisReport::StaticPartA, AisReport::StaticPartB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls == AisClass::A ? "class A" : "class B");
    const auto due = ReportsOf(
        c.cls, 211000004, [](double) { return 12.0; }, 1500, 7);
    const AisReport position = c.cls == AisClass::A ? AisReport::PositionA : AisReport::PositionB;
    ASSERT_GE(due.size(), 3u);
    EXPECT_EQ(due[0].report, position);
    for (size_t i = 0; i < c.statics.size(); ++i) {
      EXPECT_EQ(due[1 + i].report, c.statics[i]) << "beside the first report, in order";
      EXPECT_EQ(due[1 + i].seconds, due[0].seconds);
      const auto moments = MomentsOf(due, c.statics[i]);
      ASSERT_EQ(moments.size(), 5u);  // the first, 6, 12, 18, 24 min after it
      for (size_t k = 0; k < moments.size(); ++k)
        EXPECT_DOUBLE_EQ(moments[k], due[0].seconds + 360.0 * k);
    }
    for (size_t i = 1; i < due.size(); ++i)
      EXPECT_LE(due[i - 1].seconds, due[i].seconds) << "in time order";
  }
}

TEST(ReportSchedule, BetweenTwoMomentsOnlyWhatFallsInThem) {
  // The same target asked at every second and at every 25 s sends the same reports.
  const auto speed = [](double t) { return t < 300 ? 15.0 : 25.0; };
  const auto fine = ReportsOf(AisClass::A, 211000005, speed, 1000, 1);
  const auto coarse = ReportsOf(AisClass::A, 211000005, speed, 1000, 25);
  ASSERT_EQ(fine.size(), coarse.size());
  for (size_t i = 0; i < fine.size(); ++i) {
    EXPECT_DOUBLE_EQ(fine[i].seconds, coarse[i].seconds) << i;
    EXPECT_EQ(fine[i].report, coarse[i].report) << i;
  }
}

TEST(ReportSchedule, TargetsStartedTogetherSpreadTheirReports) {
  // 100 targets numbered one after the other, all at 10 kn from the same moment.
  std::multiset<int> tenths;
  std::set<int> seconds;
  for (uint32_t mmsi = 211000100; mmsi < 211000200; ++mmsi) {
    ReportSchedule schedule(AisClass::A, mmsi);
    std::vector<DueReport> due;
    schedule.Until(
        50, [](double) { return 10.0; }, due);
    schedule.Until(
        60, [](double) { return 10.0; }, due);
    ASSERT_FALSE(due.empty());
    const double first = due.front().seconds - 50;
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 10);
    tenths.insert(static_cast<int>(first * 10));
    seconds.insert(static_cast<int>(first));
  }
  EXPECT_EQ(seconds.size(), 10u) << "every second of the interval has reports";
  for (int s = 0; s < 10; ++s) {
    SCOPED_TRACE(s);
    int inSecond = 0;
    for (int t : tenths) inSecond += t / 10 == s;
    EXPECT_LE(inSecond, 20) << "no second holds a fifth of them";
  }
  EXPECT_NE(ReportPhase(211000100), ReportPhase(211000101));
}

}  // namespace
