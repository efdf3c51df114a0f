#include "controller/ReplayTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "controller/RunControls.h"
#include "platform/Exceptions.h"
#include "tests/run/ReplayFakes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

const char kHeader[] = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";

// Points one second apart walking north.
std::string Points(int count) {
  // Point i lies at latitude 48.100 plus i thousandths. The digits are pasted after "48.", so this
  // holds up to 900 points; the next would print 48.1000 and jump back south.
  std::string text;
  for (int i = 0; i < count; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "48.%d,11.5,0,1000,%.10f,,\r\n", 100 + i,
                  46000.5 + i / 86400.0);
    text += line;
  }
  return text;
}

class ReplayTrackTest : public testing::Test {
 protected:
  // Only the name is set here. The file does not exist until WriteTrack is called, and the delay
  // stays at the window's "500" unless a test changes it.
  void SetUp() override { window.fileName = dir_.File("track.plt"); }

  void WriteTrack(const std::string& content) { WriteFileBytes(window.fileName, content); }
  void Replay() { ReplayTrack(context); }

  FakeWindow window;
  // Passed to the context twice, being both tick counter and message pump. Tests that loop over
  // cases assign a fresh VirtualTime to start again at zero; the map's clock reads this same
  // member, so it follows.
  VirtualTime time;
  RecordingMap map{{.clock = [this] { return time.Elapsed(); }}};
  FixedLocalClock clock{LocalDateTime{2026, 12, 14, 12, 0, 0, 0}};
  ReplayContext context{window, time, map, time, clock};
  TempDir dir_;
};

TEST_F(ReplayTrackTest, RefusesWhenMapIsNotRunning) {
  WriteTrack(kHeader + Points(3));
  map.findResult = 1;
  Replay();
  EXPECT_EQ(window.messages, Strings{"Aquilmap must be running"});
  // The run gives up right after the search: no mode is stopped or started, and no status is
  // written.
  EXPECT_EQ(map.Names(), (Strings{"APIsetTimeout(200)", "FindAqm"}));
  EXPECT_TRUE(window.enabled[ReplayButton::Start]);
  EXPECT_FALSE(window.enabled[ReplayButton::Stop]);
  EXPECT_TRUE(window.statusHistory.empty());
}

TEST_F(ReplayTrackTest, RefusesBlankFileName) {
  for (const char* name : {"", "   "}) {
    SCOPED_TRACE(name);
    window.fileName = name;
    window.messages.clear();
    map.calls.clear();
    Replay();
    EXPECT_EQ(window.messages, Strings{"Select an Aquilmap Track file first"});
    // The map is looked for before the file name is checked, so these two calls come even without
    // a name.
    EXPECT_EQ(map.Names(), (Strings{"APIsetTimeout(200)", "FindAqm"}));
    EXPECT_TRUE(window.enabled[ReplayButton::Select]);
  }
}

TEST_F(ReplayTrackTest, HeaderOnlyRestartsMapAndFinishes) {
  // An empty file, one that ends within the six header lines and one with nothing after them all
  // count as a track without points.
  for (const std::string& content :
       {std::string(), std::string("a\r\nb\r\n"), std::string(kHeader)}) {
    time = VirtualTime();
    map.calls.clear();
    WriteTrack(content);
    Replay();
    EXPECT_EQ(map.Names(),
              (Strings{"APIsetTimeout(200)", "FindAqm", "StopMM", "StartMMapi", "StopMM"}));
    // Call 3 is StartMMapi, which comes only after the one-second restart pause.
    EXPECT_EQ(map.calls[3].at, 1000u);
    EXPECT_EQ(window.status, "File finished");
  }
  // The run leaves the buttons in their running state.
  EXPECT_FALSE(window.enabled[ReplayButton::Start]);
  EXPECT_FALSE(window.enabled[ReplayButton::Select]);
  EXPECT_TRUE(window.enabled[ReplayButton::Stop]);
  EXPECT_TRUE(window.enabled[ReplayButton::Cancel]);
}

TEST_F(ReplayTrackTest, FirstPointOnlyBecomesThePreviousPoint) {
  WriteTrack(kHeader + Points(1));
  window.delay = "";
  Replay();
  EXPECT_TRUE(map.Sentences().empty());
  EXPECT_EQ(map.calls.back().what, "StopMM");
  EXPECT_EQ(map.calls.back().at, 1500u);  // restart pause, then one blank-box delay
}

TEST_F(ReplayTrackTest, TwoPointsSendOnePairAfterTheFirstDelay) {
  WriteTrack(kHeader + Points(2));
  window.delay = "300";
  Replay();
  auto sent = map.Sentences();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].what.rfind("$GPRMC,", 0), 0u);
  EXPECT_EQ(sent[1].what.rfind("$GPGGA,", 0), 0u);
  EXPECT_EQ(sent[0].at, 1300u);
  EXPECT_EQ(sent[1].at, 1350u);
  // Only the GPRMC is shown as status; the GPGGA leaves no entry.
  EXPECT_EQ(window.statusHistory, (Strings{sent[0].what, "File finished"}));
  // The delay follows the last point too: 1350 + 300.
  EXPECT_EQ(map.calls.back().at, 1650u);
}

TEST_F(ReplayTrackTest, DelayTextDecidesThePacing) {
  struct Case {
    const char* delay;
    uint32_t secondRmcAt;  // of three points
  };
  // Blank text means 500 ms, a negative number waits no longer than 0, and "$10" is hexadecimal,
  // 16 ms. The second GPRMC comes after two delays and the 50 ms between the sentences of the
  // first pair, so "$10" gives 1082.
  const Case cases[] = {{"", 1000 + 500 + 50 + 500},
                        {"  ", 2050},
                        {"0", 1050},
                        {"-40", 1050},
                        {"$10", 1000 + 16 + 50 + 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    time = VirtualTime();
    map.calls.clear();
    WriteTrack(kHeader + Points(3));
    window.delay = c.delay;
    Replay();
    auto sent = map.Sentences();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].at, c.secondRmcAt);
  }
}

TEST_F(ReplayTrackTest, SlowAnswersOfTheMapDoNotStretchThePace) {
  WriteTrack(kHeader + Points(4));
  window.delay = "200";
  // The map takes 7 ms to take each sentence.
  map.onSentence = [this](size_t, const std::string&) { time.Advance(7); };
  Replay();
  auto sent = map.Sentences();
  ASSERT_EQ(sent.size(), 6u);
  for (size_t i = 0; i < sent.size(); i += 2) {
    SCOPED_TRACE(i);
    // Waits counted from the end of each answer would add 14 ms a point, putting the second GPRMC
    // at 1464 instead of 1450.
    EXPECT_EQ(sent[i].at, 1200u + (i / 2) * 250u);  // points delay + 50 ms apart
    EXPECT_EQ(sent[i + 1].at, sent[i].at + 50u);    // the second sentence 50 ms after the first
  }
}

TEST_F(ReplayTrackTest, DelayChangeTakesEffectFromTheNextPoint) {
  WriteTrack(kHeader + Points(4));
  window.delay = "1000";
  time.At(1500, [&] { window.delay = "100"; });
  Replay();
  auto sent = map.Sentences();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0].at, 2000u);  // the delay in progress runs out at its old length
  // The new delay counts from the second sentence of the pair: 2000 + 50 + 100.
  EXPECT_EQ(sent[2].at, 2150u);
  EXPECT_EQ(sent[4].at, 2300u);
}

TEST_F(ReplayTrackTest, CancelDuringLongDelayEndsWhenItRunsOut) {
  WriteTrack(kHeader + Points(5));
  window.delay = "10000";
  time.At(1100, [&] { CancelReplay(window); });
  Replay();
  EXPECT_TRUE(map.Sentences().empty());
  EXPECT_EQ(window.status, "Cancelled");
  EXPECT_EQ(map.calls.back().what, "StopMM");
  // The cancel at 1100 is acted on only when the fixed delay is over, at 1000 + 10000.
  EXPECT_EQ(map.calls.back().at, 11000u);
  EXPECT_TRUE(window.enabled[ReplayButton::Start]);
}

TEST_F(ReplayTrackTest, PauseHoldsPointsAndCancelEndsWithin100ms) {
  WriteTrack(kHeader + Points(5));
  window.delay = "200";
  time.At(1100, [&] { TogglePause(window); });  // during the first point's delay
  time.At(5000, [&] { CancelReplay(window); });
  Replay();
  EXPECT_TRUE(map.Sentences().empty());  // the pause took effect once that delay ran out
  EXPECT_EQ(window.status, "Cancelled");
  EXPECT_LE(map.calls.back().at, 5100u);
  // Cancelling does not put the caption back to "Pause".
  EXPECT_EQ(window.stopCaption, "Resume");
}

TEST_F(ReplayTrackTest, ResumeContinuesWithin100ms) {
  WriteTrack(kHeader + Points(2));
  window.delay = "0";
  // Due at once, so it fires at the run's first dispatch and the pause is in force before any
  // point is sent.
  time.At(0, [&] { TogglePause(window); });
  time.At(3000, [&] { TogglePause(window); });
  Replay();
  auto sent = map.Sentences();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_GE(sent[0].at, 3000u);
  EXPECT_LE(sent[0].at, 3100u);
  EXPECT_EQ(window.status, "File finished");
}

TEST_F(ReplayTrackTest, WaitsKeepTheirLengthAcrossTheCounterWrap) {
  // The counter starts 256 ms short of wrapping to zero, so it wraps during the restart pause.
  // Elapsed subtracts unsigned values and still gives 1000 + 700.
  time = VirtualTime(0xFFFFFF00u);
  WriteTrack(kHeader + Points(2));
  window.delay = "700";
  Replay();
  auto sent = map.Sentences();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].at, 1700u);
}

TEST_F(ReplayTrackTest, DelayThatIsNoIntegerEndsTheRunCleanly) {
  WriteTrack(kHeader + Points(3));
  window.delay = "1x";
  try {
    Replay();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1x' is not a valid integer value");
  }
  // The error leaves the run only after the map's mode has been ended with the last StopMM.
  EXPECT_EQ(map.Names(),
            (Strings{"APIsetTimeout(200)", "FindAqm", "StopMM", "StartMMapi", "StopMM"}));
  // The track file is closed again: it can be removed at once, also on Windows.
  std::error_code ec;
  EXPECT_TRUE(fs::remove(window.fileName, ec)) << ec.message();
  EXPECT_FALSE(window.enabled[ReplayButton::Start]);  // buttons stay as the run left them
}

TEST_F(ReplayTrackTest, MissingFileReportsAndEndsTheMapMode) {
  window.fileName = dir_.File("nope.plt");
  try {
    Replay();
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
  // The mode is restarted before the missing file is noticed, so it has to be ended again.
  EXPECT_EQ(map.Names(),
            (Strings{"APIsetTimeout(200)", "FindAqm", "StopMM", "StartMMapi", "StopMM"}));
}

TEST_F(ReplayTrackTest, LinesWithoutPositionAreSkippedButStillWaited) {
  // Points(1) is the beginning of Points(2), so cutting its length off leaves the second point's
  // line alone. Between the two points stand a blank line and one without a latitude; another
  // blank line ends the file.
  WriteTrack(kHeader + Points(1) + "\r\n,11.5,0,0,46000.6\r\n" +
             Points(2).substr(Points(1).size()) + "\r\n");
  window.delay = "100";
  Replay();
  auto sent = map.Sentences();
  ASSERT_EQ(sent.size(), 2u);
  // First point, two skipped lines, then the second point: three delays before the pair.
  EXPECT_EQ(sent[0].at, 1300u);
  // Speed and course come from the first point: 0.001 degree north in one second is 216 knots.
  const std::string& rmc = sent[0].what;
  size_t speedAt = rmc.find(",E,") + 3;
  // 0.001 degree of latitude is 0.06 nautical mile; in one second that makes 0.06 * 3600 = 216
  // knots. stod stops at the comma after the number.
  EXPECT_NEAR(std::stod(rmc.substr(speedAt)), 216.0, 0.01) << rmc;
  EXPECT_EQ(rmc.substr(rmc.find(',', speedAt), 5), ",0.0,") << rmc;
  // The second sentence goes at 1350 and its delay ends at 1450; the blank last line then costs
  // another 100 ms.
  EXPECT_EQ(map.calls.back().at, 1450u + 100u);
  EXPECT_EQ(window.status, "File finished");
}

TEST_F(ReplayTrackTest, StartDuringCancelledWaitSupersedesTheOldRun) {
  WriteTrack(kHeader + Points(3));
  window.delay = "5000";
  // VirtualTime removes an action before running it, so the nested run's own dispatches do not
  // start this one again.
  time.At(1100, [&] {
    CancelReplay(window);
    window.delay = "0";
    Replay();  // the Start click, nested inside the old run's wait
  });
  Replay();
  // The newer run replayed the whole file; the old one left status and map mode alone.
  EXPECT_EQ(map.Sentences().size(), 4u);
  // An old run still acting on its cancel would have written "Cancelled" over this once the nested
  // call returned.
  EXPECT_EQ(window.status, "File finished");
  EXPECT_EQ(map.Names().back(), "StopMM");
  auto names = map.Names();
  // A fourth StopMM would mean that the old run had also ended the map's mode, after the newer run
  // was done with it.
  EXPECT_EQ(std::count(names.begin(), names.end(), "StopMM"), 3);  // two restarts, one end
}

}  // namespace
