// A run assembled from a host's choice: the pace it names and the forms its outputs want, on
// virtual time with a recording output.
#include "assembly/AssembledRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "assembly/OutageCheck.h"
#include "assembly/TimeWindow.h"
#include "outputs/SentenceOutput.h"

#include "tests/run/ReplayFakes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFiles.h"

namespace {

// Three points one second apart.
const char kTrack[] =
    "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n"
    "48.100,11.5,0,1000,46000.5,,\r\n"
    "48.101,11.5,0,1000,46000.5000115741,,\r\n"
    "48.102,11.5,0,1000,46000.5000231481,,\r\n";

// Takes one form and notes what it got, and when.
class RecordingSink : public SentenceOutput {
 public:
  RecordingSink(SentenceForm form, VirtualTime& time) : SentenceOutput(form), time_(time) {}
  void Sentence(const std::string& text, SentenceKind) override {
    sent.push_back({text.substr(0, 6), time_.Elapsed(), text});
  }

  struct Sent {
    std::string head;
    uint32_t at;
    std::string text;
  };
  std::vector<Sent> sent;

 private:
  VirtualTime& time_;
};

// Assembles and replays `choice` (its file, pace and points set) on one output of `form`, in
// virtual time, with the clocks at 2026-12-14 12:00 and the track recorded `zoneSeconds` east of
// UTC; answers what the output got.
std::vector<RecordingSink::Sent> Replayed(RunChoice choice, SentenceForm form,
                                          int zoneSeconds = 0) {
  FakeWindow window;
  VirtualTime time;
  FixedLocalClock clock{LocalDateTime{2026, 12, 14, 12, 0, 0, 0}};
  FixedOffsetZone zone{zoneSeconds};
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  RecordingSink sink(form, time);
  choice.outputs = {&sink};
  choice.zone = &zone;
  choice.utcClock = &utcClock;
  RunHost host{window, time, time, clock, nullptr, {}, {}};
  AssembledRun run(choice, host);
  EXPECT_EQ(run.Replay().end, RunEnd::Finished);
  return sink.sent;
}

TEST(AssembledRunTest, ThePaceAndTheFormsComeFromTheChoice) {
  struct Case {
    const char* what;
    PaceKind pace;
    SentenceForm form;
    std::vector<std::string> heads;
    std::vector<uint32_t> at;
  };
  const Case cases[] = {
      {"no pace",
       PaceKind::None,
       SentenceForm::Map,
       {"$GPRMC", "$GPGGA", "$GPRMC", "$GPGGA"},
       {0, 0, 0, 0}},
      {"a fixed delay",
       PaceKind::FixedDelay,
       SentenceForm::Map,
       {"$GPRMC", "$GPGGA", "$GPRMC", "$GPGGA"},
       {300, 350, 650, 700}},
      // Only a sink of the standard form: the standard form is built, the first point with it.
      {"the recorded pace",
       PaceKind::Recorded,
       SentenceForm::Standard,
       {"$GPGGA", "$GPRMC", "$GPGGA", "$GPRMC", "$GPGGA", "$GPRMC"},
       {0, 50, 1000, 1050, 2000, 2050}},
  };
  TempDir dir;
  const std::string path = dir.File("track.plt");
  WriteFileBytes(path, kTrack);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunChoice choice;
    choice.trackFile = path;
    choice.pace = c.pace;
    choice.delayMs = [] { return 300; };
    std::vector<std::string> heads;
    std::vector<uint32_t> at;
    for (const auto& sent : Replayed(choice, c.form)) {
      heads.push_back(sent.head);
      at.push_back(sent.at);
    }
    EXPECT_EQ(heads, c.heads);
    EXPECT_EQ(at, c.at);
  }
}

// Field n of a sentence (0: its name).
std::string Field(const std::string& sentence, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = sentence.find(',', at) + 1;
  return sentence.substr(at, sentence.find_first_of(",*", at) - at);
}

TEST(AssembledRunTest, AGroundSpeedTimesThePathInUtcAndARateAddsFixesBetween) {
  // One nautical mile north, without times: at 10 kn, six minutes.
  const char route[] =
      "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n"
      "48.1,11.5,0,-777\r\n"
      "48.11666666666667,11.5,0,-777\r\n";
  TempDir dir;
  const std::string path = dir.File("route.plt");
  WriteFileBytes(path, route);
  struct Case {
    const char* what;
    PointsChoice points;
    std::vector<std::string> times;  // of the GGA sentences
  };
  const Case cases[] = {
      {"from now", {10.0, std::nullopt, std::nullopt}, {"120000.00", "120600.00"}},
      {"from a start time", {10.0, 46000.25, std::nullopt}, {"060000.00", "060600.00"}},
      {"every minute",
       {10.0, std::nullopt, 1 / 60.0},
       {"120000.00", "120100.00", "120200.00", "120300.00", "120400.00", "120500.00", "120600.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunChoice choice;
    choice.trackFile = path;
    choice.pace = PaceKind::None;
    choice.points = c.points;
    std::vector<std::string> times;
    // The track's zone is not asked: the times are UTC.
    for (const auto& sent : Replayed(choice, SentenceForm::Standard, 5 * 3600)) {
      if (sent.head == "$GPGGA") times.push_back(Field(sent.text, 1));
      if (sent.head == "$GPRMC") {
        EXPECT_EQ(Field(sent.text, 7), "10.0000") << sent.text;  // knots
        EXPECT_EQ(Field(sent.text, 8), "0.0") << sent.text;      // due north
      }
    }
    EXPECT_EQ(times, c.times);
  }
}

// `count` points a second apart from 46000.5 (12:00:00 local), going north.
std::string Track(int count) {
  std::string text = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";
  char line[96];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "%.3f,11.5,0,1000,%.10f,,\r\n", 48.1 + i * 0.001,
                  46000.5 + i / 86400.0);
    text += line;
  }
  return text;
}

// The GGA times sent, "hhmmss" alone.
std::vector<std::string> GgaTimes(const std::vector<RecordingSink::Sent>& sent) {
  std::vector<std::string> times;
  for (const auto& s : sent) {
    if (s.head == "$GPGGA") times.push_back(Field(s.text, 1).substr(0, 6));
  }
  return times;
}

TEST(AssembledRunTest, AWindowOfTimeSendsThePointsFromItsStartToItsStopBothIncluded) {
  TempDir dir;
  const std::string path = dir.File("track.plt");
  WriteFileBytes(path, Track(6));
  // The track was recorded two hours east of UTC: its 12:00:00 is 10:00:00 UTC.
  const int zone = 2 * 3600;
  const auto utc = [](double seconds) {
    return TrackMark{false, 46000.5 + (seconds - 2 * 3600) / 86400.0};
  };
  const auto offset = [](double seconds) { return TrackMark{true, seconds}; };
  struct Case {
    const char* what;
    TimeWindowChoice window;
    int64_t fromPoint;
    std::vector<std::string> times;
  };
  const Case cases[] = {
      {"a start", {offset(2), std::nullopt}, 1, {"100002", "100003", "100004", "100005"}},
      {"a stop", {std::nullopt, offset(3)}, 1, {"100000", "100001", "100002", "100003"}},
      {"between points", {offset(1.5), offset(3.5)}, 1, {"100002", "100003"}},
      {"one moment", {offset(4), offset(4)}, 1, {"100004"}},
      {"a UTC start", {utc(3), std::nullopt}, 1, {"100003", "100004", "100005"}},
      {"a UTC stop, a moment early", {std::nullopt, utc(2.999)}, 1, {"100000", "100001", "100002"}},
      {"the later of a start and --from", {offset(2), std::nullopt}, 5, {"100004", "100005"}},
      {"a start later than --from", {offset(4), std::nullopt}, 2, {"100004", "100005"}},
      {"a stop before the track", {std::nullopt, utc(-1)}, 1, {}},
      {"a start after the track", {offset(6), std::nullopt}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunChoice choice;
    choice.trackFile = path;
    choice.pace = PaceKind::None;
    choice.window = c.window;
    choice.plan.fromPoint = c.fromPoint;
    EXPECT_EQ(GgaTimes(Replayed(choice, SentenceForm::Standard, zone)), c.times);
  }
}

TEST(AssembledRunTest, ThePointsBeforeTheStartArePassedOverAsThoseBeforeFrom) {
  // The moving map's form sends a point only with the one before it: the first point of the
  // window is sent, its speed from the point passed over, as --from sends it.
  TempDir dir;
  const std::string path = dir.File("track.plt");
  WriteFileBytes(path, Track(6));
  RunChoice choice;
  choice.trackFile = path;
  choice.pace = PaceKind::None;
  choice.plan.fromPoint = 3;
  const std::vector<RecordingSink::Sent> from = Replayed(choice, SentenceForm::Map);
  choice.plan.fromPoint = 1;
  choice.window.startAt = TrackMark{true, 2};
  const std::vector<RecordingSink::Sent> window = Replayed(choice, SentenceForm::Map);
  ASSERT_EQ(window.size(), 8u);
  ASSERT_EQ(from.size(), window.size());
  for (size_t i = 0; i < from.size(); ++i) EXPECT_EQ(window[i].text, from[i].text);
}

TEST(AssembledRunTest, AStartAfterTheStopAndAnOutageOutsideTheTrackAreRefusedBeforeSending) {
  TempDir dir;
  const std::string path = dir.File("track.plt");
  WriteFileBytes(path, Track(6));
  const TrackMark before{false, 46000.5 - 60 / 86400.0}, third{false, 46000.5 + 3 / 86400.0};
  RunChoice choice;
  choice.trackFile = path;
  choice.pace = PaceKind::None;
  // Only the track's first time puts a UTC start and an offset stop in order.
  choice.window = {third, TrackMark{true, 2}};
  EXPECT_THROW(Replayed(choice, SentenceForm::Standard), WindowReversed);
  choice.window = {};

  struct Case {
    const char* what;
    OutageSpan outage;
    bool outside;
  };
  const Case cases[] = {
      {"after the last point", {{true, 5.5}, {true, 60}}, true},
      {"before the first point", {before, {false, 46000.5 - 1 / 86400.0}}, true},
      {"ending before it starts", {third, {true, 2}}, true},
      {"at the last point", {{true, 5}, {true, 60}}, false},
      {"at the first point", {before, {false, 46000.5}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    choice.faults.outages = {{{true, 1}, {true, 2}}, c.outage};
    if (c.outside) {
      try {
        Replayed(choice, SentenceForm::Standard);
        ADD_FAILURE() << "not refused";
      } catch (const OutageOutside& e) {
        EXPECT_EQ(e.Outage(), 1u);
        EXPECT_DOUBLE_EQ(e.First(), 46000.5);
        EXPECT_NEAR(e.Last(), 46000.5 + 5 / 86400.0, 1e-9);
      }
    } else {
      EXPECT_EQ(GgaTimes(Replayed(choice, SentenceForm::Standard)).size(), 6u);
    }
  }
}

TEST(AssembledRunTest, DroppedCyclesAreNotSentAndThePaceGoesOnAsIfTheyHadBeen) {
  TempDir dir;
  const std::string path = dir.File("track.plt");
  WriteFileBytes(path, Track(40));
  RunChoice choice;
  choice.trackFile = path;
  choice.pace = PaceKind::FixedDelay;
  choice.delayMs = [] { return 300; };
  const std::vector<RecordingSink::Sent> all = Replayed(choice, SentenceForm::Standard);
  ASSERT_EQ(all.size(), 80u);
  // What each cycle sent, by its GGA's time: the same sentences at the same moments.
  const auto kept = [&all](const std::vector<RecordingSink::Sent>& sent) {
    std::vector<size_t> cycles;
    for (size_t i = 0; i < sent.size(); i += 2) {
      size_t j = 0;
      while (j < all.size() && all[j].text != sent[i].text) ++j;
      EXPECT_LT(j, all.size());
      if (j == all.size()) continue;
      EXPECT_EQ(sent[i].at, all[j].at);
      EXPECT_EQ(sent[i + 1].text, all[j + 1].text);
      EXPECT_EQ(sent[i + 1].at, all[j + 1].at);
      cycles.push_back(j / 2);
    }
    return cycles;
  };
  choice.faults.dropout = 0.5;
  const std::vector<size_t> half = kept(Replayed(choice, SentenceForm::Standard));
  EXPECT_GT(half.size(), 5u);
  EXPECT_LT(half.size(), 35u);
  EXPECT_EQ(kept(Replayed(choice, SentenceForm::Standard)), half);
  choice.faults.seed = 2;
  EXPECT_NE(kept(Replayed(choice, SentenceForm::Standard)), half);
  choice.faults.dropout = 1;
  EXPECT_TRUE(Replayed(choice, SentenceForm::Standard).empty());
}

// An output that draws the track: the points it is told, on which thread, and how many it had
// been told when each epoch was done.
class TrackTaker : public EpochOutput {
 public:
  bool WantsTrack() const override { return true; }
  void PointRead(int, const TrackPoint& point) override {
    if (std::this_thread::get_id() != runThread) ++toldElsewhere;
    latitudes.push_back(point.latitude);
  }
  void Done(const Epoch& epoch) override {
    if (epoch.read) toldAtDone.push_back({epoch.pointInPass, latitudes.size()});
  }

  std::thread::id runThread = std::this_thread::get_id();
  int toldElsewhere = 0;
  std::vector<double> latitudes;
  std::vector<std::pair<int64_t, size_t>> toldAtDone;
};

// An unpaced run of a file reads it ahead on a second core where there is one, also for an
// output that draws the track: that output is told each point once, in the file's order, on the
// run's own thread, as the run takes it (not as the reading thread gets ahead), in every pass.
TEST(AssembledRunTest, TheTrackIsToldOnTheRunsThreadAsItsPointsAreTaken) {
  constexpr int kPoints = 5000;  // many batches of the read-ahead
  struct Case {
    const char* what;
    bool groundSpeed;
    int passes;
  };
  const Case cases[] = {
      {"one pass", false, 1},
      {"a path driven at a ground speed, over the tap", true, 1},
      {"two passes: each point told once", false, 2},
  };
  TempDir dir;
  const std::string path = dir.File("track.plt");
  WriteFileBytes(path, Track(kPoints));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunChoice choice;
    choice.trackFile = path;
    choice.pace = PaceKind::None;
    choice.plan.passes = c.passes;
    if (c.groundSpeed) choice.points.groundSpeedKnots = 10;
    FakeWindow window;
    VirtualTime time;
    FixedLocalClock clock{LocalDateTime{2026, 12, 14, 12, 0, 0, 0}};
    FixedOffsetZone zone{0};
    FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
    TrackTaker taker;
    choice.outputs = {&taker};
    choice.zone = &zone;
    choice.utcClock = &utcClock;
    RunHost host{window, time, time, clock, nullptr, {}, {}};
    AssembledRun run(choice, host);
    ASSERT_EQ(run.Replay().end, RunEnd::Finished);
    EXPECT_EQ(taker.toldElsewhere, 0);
    ASSERT_EQ(taker.latitudes.size(), size_t{kPoints});
    for (int i = 0; i < kPoints; ++i) ASSERT_NEAR(taker.latitudes[i], 48.1 + i * 0.001, 1e-9);
    ASSERT_EQ(taker.toldAtDone.size(), size_t{kPoints} * c.passes);
    for (size_t i = 0; i < taker.toldAtDone.size(); ++i) {
      const auto [n, told] = taker.toldAtDone[i];
      ASSERT_EQ(n, int64_t(i % kPoints) + 1);
      ASSERT_EQ(told, i < kPoints ? size_t(n) : size_t{kPoints}) << "at point " << n;
    }
  }
}

}  // namespace
