// A run assembled from a host's choice: the pace it names and the forms its outputs want, on
// virtual time with a recording output.
#include "run/AssembledRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
class RecordingSink : public SentenceSink {
 public:
  RecordingSink(SentenceForm form, VirtualTime& time) : form_(form), time_(time) {}
  void Send(const SentenceTexts& sentence, SentenceKind) override {
    const std::string& text = sentence.In(form_);
    if (!text.empty()) sent.push_back({text.substr(0, 6), time_.Elapsed(), text});
  }
  bool Wants(SentenceForm form) const override { return form == form_; }

  struct Sent {
    std::string head;
    uint32_t at;
    std::string text;
  };
  std::vector<Sent> sent;

 private:
  SentenceForm form_;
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

}  // namespace
