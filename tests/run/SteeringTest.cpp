// A run steered while it goes: a faster or slower pace, a pause, jumps in track time. On virtual
// time with a recording output of the standard form, whose GGA sentences carry each point's
// time of day.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assembly/AssembledRun.h"
#include "outputs/SentenceOutput.h"
#include "run/RunSteering.h"
#include "tests/run/ReplayFakes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFiles.h"

namespace {

// `count` points one second apart from 12:00:00, walking north.
std::string EverySecond(int count) {
  std::string text = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";
  for (int i = 0; i < count; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "48.%d,11.5,0,1000,%.12f,,\r\n", 1000 + i,
                  46000.5 + i / 86400.0);
    text += line;
  }
  return text;
}

struct FakeSteering : RunSteering {
  double scale = 1, jump = 0;
  double SpeedScale() override { return scale; }
  double JumpAsked() override { return jump; }
  void JumpMade() override { jump = 0; }
};

// A GGA sentence as sent: when, and the point's time of day ("120013" for 12:00:13).
struct Fix {
  uint32_t at;
  std::string time;
  bool operator==(const Fix& other) const = default;
};

void PrintTo(const Fix& fix, std::ostream* out) { *out << fix.at << "ms " << fix.time; }

class GgaSink : public SentenceOutput {
 public:
  explicit GgaSink(VirtualTime& time) : SentenceOutput(SentenceForm::Standard), time_(time) {}
  void Sentence(const std::string& text, SentenceKind) override {
    if (text.rfind("$GPGGA,", 0) == 0) fixes.push_back({time_.Elapsed(), text.substr(7, 6)});
  }
  std::vector<Fix> fixes;

 private:
  VirtualTime& time_;
};

struct Steered {
  std::vector<Fix> fixes;
  RunEnd end;
};

// Replays `track` at `pace` (the recorded one at factor 1, or a fixed delay of 1000 ms), the
// `actions` done at their virtual times, until the track ends or `stopAt`.
Steered Replay(
    const std::string& track, PaceKind pace,
    const std::vector<std::pair<uint32_t, std::function<void(FakeSteering&, FakeWindow&)>>>&
        actions,
    uint32_t stopAt, ReplayPlan plan = {}) {
  TempDir dir;
  const std::string path = dir.File("track.plt");
  WriteFileBytes(path, track);
  FakeWindow window;
  FakeSteering steering;
  VirtualTime time;
  FixedLocalClock clock{LocalDateTime{2026, 12, 14, 12, 0, 0, 0}};
  FixedOffsetZone zone{0};
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  GgaSink sink(time);
  for (const auto& [at, action] : actions) {
    time.At(at, [&, action = action] { action(steering, window); });
  }
  time.At(stopAt, [&] { window.stopRequested = true; });
  RunChoice choice;
  choice.trackFile = path;
  choice.pace = pace;
  choice.delayMs = [] { return 1000; };
  choice.plan = plan;
  choice.outputs = {&sink};
  choice.zone = &zone;
  choice.utcClock = &utcClock;
  choice.steering = &steering;
  RunHost host{window, time, time, clock, nullptr, {}, {}};
  AssembledRun run(choice, host);
  const RunEnd end = run.Replay().end;
  return {sink.fixes, end};
}

auto Faster = [](FakeSteering& s, FakeWindow&) { s.scale *= 2; };
auto Slower = [](FakeSteering& s, FakeWindow&) { s.scale /= 2; };
auto Pause = [](FakeSteering&, FakeWindow& w) { w.paused = !w.paused; };
auto JumpBy(double seconds) {
  return [seconds](FakeSteering& s, FakeWindow&) { s.jump += seconds; };
}

TEST(SteeringTest, TheRecordedPaceGoesOnFromTheNewPointWithoutABurstOrDrift) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, std::function<void(FakeSteering&, FakeWindow&)>>> actions;
    std::vector<Fix> fixes;
  };
  const Case cases[] = {
      {"twice as fast: the next point at once, then every half second",
       {{3500, Faster}},
       {{0, "120000"},
        {1000, "120001"},
        {2000, "120002"},
        {3000, "120003"},
        {3500, "120004"},
        {4000, "120005"},
        {4500, "120006"},
        {5000, "120007"}}},
      // Keys pressed together: the pace of their product, no point left out or repeated.
      {"three times twice as fast: every eighth of a second",
       {{3100, Faster}, {3100, Faster}, {3100, Faster}},
       {{3000, "120003"},
        {3125, "120004"},
        {3250, "120005"},
        {3375, "120006"},
        {3500, "120007"},
        {3625, "120008"},
        {3750, "120009"}}},
      // Late in a wait the points the new pace would have sent already are not sent in a burst:
      // the next one at once, the schedule afresh from it.
      {"eight times as fast late in a wait: the next point at once, then every eighth",
       {{3500, Faster}, {3500, Faster}, {3500, Faster}},
       {{3000, "120003"},
        {3500, "120004"},
        {3625, "120005"},
        {3750, "120006"},
        {3875, "120007"},
        {4000, "120008"}}},
      {"half as fast: two seconds from the point sent last",
       {{3500, Slower}},
       {{0, "120000"}, {1000, "120001"}, {2000, "120002"}, {3000, "120003"}, {5000, "120004"}}},
      {"a pause holds the schedule",
       {{3500, Pause}, {4500, Pause}},
       {{0, "120000"},
        {1000, "120001"},
        {2000, "120002"},
        {3000, "120003"},
        {5000, "120004"},
        {6000, "120005"}}},
      // Between a point's two sentences: the hold between the lines moves the schedule too.
      {"a pause between a point's sentences holds the schedule",
       {{3020, Pause}, {5020, Pause}},
       {{0, "120000"},
        {1000, "120001"},
        {2000, "120002"},
        {3000, "120003"},
        {5970, "120004"},
        {6970, "120005"}}},
      {"ten seconds on: the point then at once, the schedule afresh from it",
       {{3500, JumpBy(10)}},
       {{0, "120000"},
        {1000, "120001"},
        {2000, "120002"},
        {3000, "120003"},
        {3500, "120013"},
        {4500, "120014"},
        {5500, "120015"}}},
      {"a minute on",
       {{1500, JumpBy(60)}},
       {{0, "120000"}, {1000, "120001"}, {1500, "120101"}, {2500, "120102"}}},
      {"ten seconds back, read again from the start",
       {{15500, JumpBy(-10)}},
       {{13000, "120013"},
        {14000, "120014"},
        {15000, "120015"},
        {15500, "120005"},
        {16500, "120006"}}},
      {"back before the first point: the first",
       {{2500, JumpBy(-60)}},
       {{0, "120000"}, {1000, "120001"}, {2000, "120002"}, {2500, "120000"}, {3500, "120001"}}},
      {"on beyond the last point: the last, then the end",
       {{2500, JumpBy(600)}},
       {{0, "120000"}, {1000, "120001"}, {2000, "120002"}, {2500, "120129"}}},
      {"keys pressed together add up",
       {{2500, JumpBy(10)}, {2500, JumpBy(10)}, {2500, JumpBy(-10)}},
       {{0, "120000"}, {1000, "120001"}, {2000, "120002"}, {2500, "120012"}, {3500, "120013"}}},
      // The hold counts from the hand-over of the point's last sentence, 50 ms after its first.
      {"a jump while paused sends where it lands, and stays paused",
       {{3500, Pause}, {4000, JumpBy(10)}, {6000, Pause}},
       {{0, "120000"},
        {1000, "120001"},
        {2000, "120002"},
        {3000, "120003"},
        {4000, "120013"},
        {6950, "120014"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Steered run =
        Replay(EverySecond(90), PaceKind::Recorded, c.actions, c.fixes.back().at + 1);
    std::vector<Fix> fixes = run.fixes;
    // The cases look at the fixes around the change.
    while (!fixes.empty() && fixes.front().at < c.fixes.front().at) fixes.erase(fixes.begin());
    EXPECT_EQ(fixes, c.fixes);
  }
}

TEST(SteeringTest, TheFixedDelayIsDividedByTheScale) {
  // The delay counts from the hand-over of a point's last sentence, 50 ms after its first.
  const Steered run = Replay(EverySecond(20), PaceKind::FixedDelay,
                             {{2700, Faster}, {5000, Slower}, {5000, Slower}}, 9001);
  const std::vector<Fix> expected = {
      {0, "120000"},    {1050, "120001"}, {2100, "120002"},  // a second after each
      {2700, "120003"},                                      // at once: 2150 + 500 is past
      {3250, "120004"}, {3800, "120005"}, {4350, "120006"},
      {4900, "120007"}, {6950, "120008"},  // half as fast as chosen from 5000: 2 s from 4950
      {9000, "120009"}};
  EXPECT_EQ(run.fixes, expected);
}

TEST(SteeringTest, JumpsStayWithinTheStartAndThePassOfALoop) {
  // From the third point: back before it lands on it.
  const Steered from =
      Replay(EverySecond(10), PaceKind::Recorded, {{1500, JumpBy(-60)}}, 2600, {3, 1});
  EXPECT_EQ(from.fixes, (std::vector<Fix>{
                            {0, "120002"}, {1000, "120003"}, {1500, "120002"}, {2500, "120003"}}));
  // Two passes of five points, the second a step after the first: back goes to the second
  // pass's first point, on beyond to its last.
  const Steered loop = Replay(EverySecond(5), PaceKind::Recorded,
                              {{6500, JumpBy(-60)}, {7700, JumpBy(60)}}, 20000, {1, 2});
  EXPECT_EQ(loop.end, RunEnd::Finished);
  std::vector<std::string> times;
  for (const Fix& fix : loop.fixes) times.push_back(fix.time);
  EXPECT_EQ(times, (std::vector<std::string>{"120000", "120001", "120002", "120003", "120004",
                                             "120005", "120006", "120005", "120006", "120009"}));
}

}  // namespace
