// The replay beyond its plain form: pacing by the track's own time, start point, passes. All on
// virtual time, through the window's run with a recording map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "controller/ReplayTrack.h"
#include "controller/RunControls.h"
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
    context.choice.pace = PaceKind::Recorded;
    context.choice.recorded = RecordedPace{factor, maxGap};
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
    // The first point sent (the second of the track in the map's form) goes at once when the
    // map's mode has restarted, a second after Start.
    for (size_t k = 0; k < rmc.size(); ++k) ASSERT_EQ(rmc[k], 1000 + k * c.stepMs) << k;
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
      {"a long gap waits only the limit", {0, 1, 61, 62}, {1000, 11000, 12000}},
      {"time going back waits the delay", {0, 1, 0.5, 1.5}, {1000, 1300, 2300}},
      {"a clock time stamp waits the delay", {0, 1, -1, 3}, {1000, 1300, 1600}},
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
  Replay(Track({0, 0.1, 2.1, 40, 41}), 0.1, 1000);  // points 20 s and 379 s apart
  // The pause held the schedule for four seconds: the third point went at 21 + 4 s.
  EXPECT_EQ(RmcTimes(), (std::vector<uint32_t>{1000, 25000}));
  EXPECT_EQ(window.status, "Cancelled");
  EXPECT_LE(map.calls.back().at, 30100u);
}

TEST_F(RecordedPaceTest, StartPointAndPasses) {
  struct Case {
    const char* what;
    int64_t fromPoint;
    int passes;
    std::vector<uint32_t> rmcAt;
    const char* firstLatitude;  // of the point the first GPRMC belongs to
  };
  const Case cases[] = {
      {"from the first point", 1, 1, {1000, 2000, 3000}, ",4806.0600,"},
      {"from the third point, sent at once", 3, 1, {1000, 2000}, ",4806.1200,"},
      {"past the end sends nothing", 9, 1, {}, nullptr},
      // The next pass goes on a mean step after the last point.
      {"two passes", 1, 2, {1000, 2000, 3000, 5000, 6000, 7000}, ",4806.0600,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time = VirtualTime();
    map.calls.clear();
    context.choice.plan.fromPoint = c.fromPoint;
    context.choice.plan.passes = c.passes;
    Replay(Track(EverySecond(4)), 1);
    EXPECT_EQ(RmcTimes(), c.rmcAt);
    if (c.firstLatitude) {
      EXPECT_NE(map.Sentences()[0].what.find(c.firstLatitude), std::string::npos)
          << map.Sentences()[0].what;
    }
  }
}

// A factor and a limit beyond any real replay: the due times stay within what the schedule can
// count (the sanitizer tree would stop at an overflow), and Cancel still ends the wait.
TEST_F(RecordedPaceTest, AFactorAndALimitBeyondAnyRealReplayKeepTheScheduleInRange) {
  time.At(60000, [&] { CancelReplay(window); });
  Replay(Track({0, 1, 2}), 1e-21, 1e23);
  EXPECT_EQ(RmcTimes(), std::vector<uint32_t>{1000});
  EXPECT_EQ(window.status, "Cancelled");
}

// The standard form, as the map gets it when the window's option is on.
class StandardFormTest : public RecordedPaceTest {
 protected:
  void SetUp() override {
    RecordedPaceTest::SetUp();
    context.mapForm = SentenceForm::Standard;
    context.choice.zone = &zone;
    context.choice.utcClock = &utcClock;
  }
  std::vector<std::string> Sentences(const char* head) const {
    std::vector<std::string> found;
    for (const std::string& s : map.SentenceTexts())
      if (s.rfind(head, 0) == 0) found.push_back(s);
    return found;
  }

  FixedOffsetZone zone{0};
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
};

TEST_F(StandardFormTest, TheFirstPointIsAFixSentAtOnceGgaFirst) {
  Replay(Track(EverySecond(3)), 1);
  const std::vector<std::string> sent = map.SentenceTexts();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0].substr(0, 30), "$GPGGA,120000.00,4806.0000,N,0");
  EXPECT_EQ(sent[1].substr(0, 32), "$GPRMC,120000.00,A,4806.0000,N,0");
  EXPECT_EQ(map.Sentences()[0].at, 1000u);
  EXPECT_EQ(RmcTimes(), (std::vector<uint32_t>{1050, 2050, 3050}));
  EXPECT_EQ(window.status, "File finished");
}

// "hhmmss.ss" of a GPRMC: the tracks below stay within a day.
std::string TimeOf(const std::string& rmc) { return rmc.substr(7, 9); }
// Its speed and course.
std::string MotionOf(const std::string& rmc) {
  size_t at = 0;
  for (int i = 0; i < 7; ++i) at = rmc.find(',', at) + 1;
  return rmc.substr(at, rmc.find(',', rmc.find(',', at) + 1) - at);
}

TEST_F(StandardFormTest, EveryPassStartsAfterTheLastTimeSentWithTheFirstPassMotion) {
  struct Case {
    const char* what;
    std::vector<double> seconds;
  };
  const Case cases[] = {
      {"hundredth-second steps", {0, 0.01, 0.02}},
      {"ending before it starts", {2, 1, 0}},
      {"all stamps equal", {5, 5, 5}},
  };
  window.delay = "0";
  context.choice.plan.passes = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time = VirtualTime();
    map.calls.clear();
    std::ofstream(path_, std::ios::binary) << Track(c.seconds);
    ReplayTrack(context);
    const std::vector<std::string> rmc = Sentences("$GPRMC");
    ASSERT_EQ(rmc.size(), 3 * c.seconds.size());
    std::string latest;
    for (size_t k = 0; k < rmc.size(); ++k) {
      SCOPED_TRACE(rmc[k]);
      const size_t inPass = k % c.seconds.size();
      if (inPass == 0 && k > 0) {
        EXPECT_GT(TimeOf(rmc[k]), latest);
      }
      latest = std::max(latest, TimeOf(rmc[k]));
      EXPECT_EQ(MotionOf(rmc[k]), MotionOf(rmc[inPass]));
    }
  }
}

}  // namespace
