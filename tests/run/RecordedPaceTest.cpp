// The replay beyond its plain form: pacing by the track's own time, start point, passes. All on
// virtual time, through the window's run with a recording map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "run/ReplayTrack.h"
#include "run/RunControls.h"
#include "tests/run/ReplayFakes.h"
#include "tests/support/RecordingMap.h"

namespace fs = std::filesystem;

namespace {

const char kHeader[] = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";

// One line a point, walking north; `seconds` are the points' times of day after 12:46:40.
std::string Track(const std::vector<double>& seconds) {
  std::string text = kHeader;
  for (size_t i = 0; i < seconds.size(); ++i) {
    char line[96];
    if (seconds[i] < 0) {
      std::snprintf(line, sizeof line, "48.%zu,11.5,0,1000,,,\r\n", 100 + i);  // no time stamp
    } else {
      std::snprintf(line, sizeof line, "48.%zu,11.5,0,1000,%.12f,,\r\n", 100 + i,
                    46000.5 + seconds[i] / 86400.0);
    }
    text += line;
  }
  return text;
}

std::vector<double> EverySecond(int count) {
  std::vector<double> seconds;
  for (int i = 0; i < count; ++i) seconds.push_back(i);
  return seconds;
}

class RecordedPaceTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() /
            ("trailcast-pace-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".plt");
    window.fileName = path_.string();
    window.delay = "300";
  }
  void TearDown() override { fs::remove(path_); }

  void Replay(const std::string& track, double factor, double maxGap = 10) {
    std::ofstream(path_, std::ios::binary) << track;
    context.choices.recordedPace = RecordedPace{factor, maxGap};
    ReplayTrack(context);
  }
  // When each GPRMC went to the map.
  std::vector<uint32_t> RmcTimes() const {
    std::vector<uint32_t> at;
    for (const auto& call : map.Sentences())
      if (call.what.rfind("$GPRMC", 0) == 0) at.push_back(call.at);
    return at;
  }

  FakeWindow window;
  VirtualTime time;
  RecordingMap map{{.clock = [this] { return time.Elapsed(); }}};
  FixedLocalClock clock{LocalDateTime{2026, 12, 14, 12, 0, 0, 0}};
  ReplayContext context{window, time, map, time, clock};
  fs::path path_;
};

TEST_F(RecordedPaceTest, PointsKeepTheirScheduleWithoutDrift) {
  struct Case {
    double factor;
    uint32_t stepMs;
  };
  for (const Case& c : {Case{1, 1000}, Case{10, 100}, Case{0.5, 2000}}) {
    SCOPED_TRACE(c.factor);
    time = VirtualTime();
    map.calls.clear();
    // A map that answers slowly must not stretch the schedule.
    map.onSentence = [this](size_t, const std::string&) { time.Advance(7); };
    Replay(Track(EverySecond(c.factor == 10 ? 10000 : 20)), c.factor);
    const std::vector<uint32_t> rmc = RmcTimes();
    ASSERT_FALSE(rmc.empty());
    // The first point is due when the map's mode has restarted, a second after Start.
    for (size_t k = 0; k < rmc.size(); ++k) ASSERT_EQ(rmc[k], 1000 + (k + 1) * c.stepMs) << k;
    const auto sent = map.Sentences();
    EXPECT_EQ(sent[1].at - sent[0].at, std::min<uint32_t>(50, c.stepMs / 2));
    EXPECT_EQ(window.status, "File finished");
  }
}

TEST_F(RecordedPaceTest, GapsAndTimeStampsThatCannotBeTrusted) {
  struct Case {
    const char* what;
    std::vector<double> seconds;  // -1: no time stamp, the clock stands in
    std::vector<uint32_t> rmcAt;
  };
  const Case cases[] = {
      {"a long gap waits only the limit", {0, 1, 61, 62}, {2000, 12000, 13000}},
      {"time going back waits the delay", {0, 1, 0.5, 1.5}, {2000, 2300, 3300}},
      {"a clock time stamp waits the delay", {0, 1, -1, 3}, {2000, 2300, 2600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time = VirtualTime();
    map.calls.clear();
    Replay(Track(c.seconds), 1, 10);
    EXPECT_EQ(RmcTimes(), c.rmcAt);
  }
}

TEST_F(RecordedPaceTest, CancelAndPauseActWithin100msOfALongWait) {
  time.At(5000, [&] { TogglePause(window); });
  time.At(9000, [&] { TogglePause(window); });
  time.At(30000, [&] { CancelReplay(window); });
  Replay(Track({0, 2, 40, 41}), 0.1, 1000);  // points 20 s and 380 s apart
  // The pause held the schedule for four seconds: the second point went at 21 + 4 s.
  EXPECT_EQ(RmcTimes(), std::vector<uint32_t>{25000});
  EXPECT_EQ(window.status, "Cancelled");
  EXPECT_LE(map.calls.back().at, 30100u);
}

TEST_F(RecordedPaceTest, StartPointAndPasses) {
  struct Case {
    const char* what;
    ReplayPlan plan;
    std::vector<uint32_t> rmcAt;
    const char* firstLatitude;  // of the point the first GPRMC belongs to
  };
  const Case cases[] = {
      {"from the first point", {1, 1}, {2000, 3000, 4000}, ",4806.0600,"},
      {"from the third point, sent at once", {3, 1}, {1000, 2000}, ",4806.1200,"},
      {"past the end sends nothing", {9, 1}, {}, nullptr},
      // The next pass goes on a mean step after the last point.
      {"two passes", {1, 2}, {2000, 3000, 4000, 6000, 7000, 8000}, ",4806.0600,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time = VirtualTime();
    map.calls.clear();
    context.choices.plan = c.plan;
    Replay(Track(EverySecond(4)), 1);
    EXPECT_EQ(RmcTimes(), c.rmcAt);
    if (c.firstLatitude) {
      EXPECT_NE(map.Sentences()[0].what.find(c.firstLatitude), std::string::npos)
          << map.Sentences()[0].what;
    }
  }
}

}  // namespace
