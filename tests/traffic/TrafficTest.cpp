#include "traffic/Traffic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Exceptions.h"
#include "tests/track/PointsFake.h"
#include "track/DayNumber.h"

namespace {

const DayNumberTime kOwnStart = DayNumber(UtcDateTime{2024, 6, 15, 8, 0, 0, 0});
constexpr double kSecond = 1.0 / 86400;

SourcePoint Utc(double latitude, double longitude, DayNumberTime time) {
  SourcePoint point = At(latitude, longitude, 0, time);
  point.utcTime = true;
  return point;
}

// A vessel going north at 10 kn (a minute of latitude every 6 minutes), a point every 10 s.
std::vector<SourcePoint> North(DayNumberTime start, int seconds) {
  std::vector<SourcePoint> points;
  for (int t = 0; t <= seconds; t += 10) {
    points.push_back(Utc(54 + t / 360.0 / 60, 10, start + t * kSecond));
  }
  return points;
}

// Takes the reports handed over, with the moment each came after.
struct Reports : EpochOutput {
  void Traffic(const Epoch& epoch) override {
    // The payload (the sentence's sixth field) begins with the message's type: '1', '5', ...
    std::string_view field = epoch.cycle->sentences[0].texts->standard;
    for (int comma = 0; comma < 5; ++comma) field.remove_prefix(field.find(',') + 1);
    kinds.emplace_back(field.substr(0, 1));
    if (epoch.read) times.push_back((epoch.read->point.time - kOwnStart) / kSecond);
  }
  std::vector<std::string> kinds;  // "1" message 1, "5" message 5, ...
  std::vector<double> times;
};

class OwnShip {
 public:
  explicit OwnShip(Traffic& traffic) : traffic_(traffic) {}
  // Own ship's epoch at `seconds` after its start: its point and fix at that moment.
  void At(double seconds, Reports& out) {
    read_ = Utc(54, 10.1, kOwnStart + seconds * kSecond);
    const int whole = static_cast<int>(seconds);
    fix_.utc = UtcTime{true, 2024, 6, 15, 8 + whole / 3600, whole / 60 % 60, whole % 60, 0};
    cycle_.fix = &fix_;
    traffic_.After(Epoch{0, &read_, &cycle_, 1}, out);
  }

 private:
  Traffic& traffic_;
  SourcePoint read_;
  ReceiverFix fix_;
  Cycle cycle_;
};

Traffic TrafficOf(std::vector<SourcePoint> points, AisTime time) {
  TrafficChoice choice;
  choice.time = time;
  choice.targets.push_back(
      {"north.csv", 0, 200000001, "NORTH", false, AisClass::A, 90, std::nullopt});
  Traffic traffic(
      choice, [points](const TargetChoice&) { return std::make_unique<PointsFake>(points); },
      nullptr);
  traffic.Check();
  return traffic;
}

// The reports' moments (seconds from own ship's start) of message 1 only.
std::vector<double> Positions(const Reports& reports) {
  std::vector<double> times;
  size_t at = 0;
  // Message 5 carries no place: only the position reports have a time.
  for (const std::string& kind : reports.kinds) {
    if (kind == "1") times.push_back(reports.times[at++]);
  }
  return times;
}

TEST(Traffic, AVesselRecordedOnAnotherDayStartsWithOwnShipAndReportsEveryTenSeconds) {
  Traffic traffic = TrafficOf(North(kOwnStart + 5, 600), AisTime::Start);
  OwnShip own(traffic);
  Reports reports;
  for (int t = 0; t <= 120; ++t) own.At(t, reports);
  ASSERT_GE(reports.kinds.size(), 12u);
  EXPECT_EQ(reports.kinds[0], "1");
  EXPECT_EQ(reports.kinds[1], "5") << "static data with the first report";
  const std::vector<double> times = Positions(reports);
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], 10, 1e-3);  // a day number's last bits
  EXPECT_LT(times[0], 10) << "the first report within its first interval";
}

TEST(Traffic, ByRecordedTimesAVesselIsOnTheAirFromItsFirstPoint) {
  Traffic traffic = TrafficOf(North(kOwnStart + 100 * kSecond, 300), AisTime::Recorded);
  OwnShip own(traffic);
  Reports reports;
  for (int t = 0; t <= 600; ++t) own.At(t, reports);
  const std::vector<double> times = Positions(reports);
  ASSERT_FALSE(times.empty());
  EXPECT_GE(times.front(), 100);
  EXPECT_LE(times.back(), 400) << "off the air after its last point";
}

TEST(Traffic, AJumpOnSendsNoBurstAndAJumpBackStartsOver) {
  Traffic traffic = TrafficOf(North(kOwnStart, 3600), AisTime::Start);
  OwnShip own(traffic);
  Reports reports;
  for (int t = 0; t <= 30; ++t) own.At(t, reports);
  const size_t before = reports.kinds.size();
  traffic.Jumped();
  own.At(1000, reports);
  EXPECT_LE(reports.kinds.size() - before, 2u) << "not the 97 reports passed over";
  for (int t = 1001; t <= 1030; ++t) own.At(t, reports);
  const size_t beforeBack = reports.kinds.size();
  traffic.Jumped();
  for (int t = 0; t <= 20; ++t) own.At(t, reports);
  bool staticAgain = false;
  for (size_t i = beforeBack; i < reports.kinds.size(); ++i) staticAgain |= reports.kinds[i] == "5";
  EXPECT_TRUE(staticAgain) << "started over: its first report's static data again";
}

TEST(Traffic, AVesselWithoutATimedPointIsRefusedNamingItsFile) {
  SourcePoint untimed = At(54, 10, 0, kMissingField);
  TrafficChoice choice;
  choice.targets.push_back({"route.gpx", 0, 200000001, "R", false, AisClass::A, 90, std::nullopt});
  Traffic traffic(
      choice,
      [untimed](const TargetChoice&) {
        return std::make_unique<PointsFake>(std::vector<SourcePoint>{untimed, untimed});
      },
      nullptr);
  try {
    traffic.Check();
    FAIL() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "--ais route.gpx: no point with a time; --ais-speed KN drives its track at a speed");
  }
}

}  // namespace
