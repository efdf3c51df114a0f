// The main window replaying into the running stand-in moving map through our aqmapi.dll, when
// the track file cannot be opened and when the map goes away or stops answering mid-replay.
#include <gtest/gtest.h>

#include <thread>

#include "maplink/AqmapiLibrary.h"
#include "tests/faults/FaultSupport.h"
#include "tests/forms/FormsTestSupport.h"
#include "tests/standin/StandinMapProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "ui/Settings.h"
#include "ui/Unit1.h"

namespace {

constexpr DWORD kStartLimitMs = 10000;
// The library gives the map up after 200 ms; the rest is the slack of a busy machine.
constexpr auto kCallLimit = std::chrono::milliseconds(700);

void Click(TBitBtn* button) { SendMessageA(button->Handle(), BM_CLICK, 0, 0); }

// The program's main window on the stand-in map, message boxes answered by the test, the
// settings and the map's log in a folder of the test's own.
class WindowOnStandinMap : public testing::Test {
 protected:
  WindowOnStandinMap() { SetSettingsDirectoryOverride(folder_.Path()); }
  ~WindowOnStandinMap() override { SetSettingsDirectoryOverride(""); }

  void SetUp() override {
    ASSERT_TRUE(map_.WaitUntilAnswering(library_, kStartLimitMs));
    app_->CreateForm(Form1, timed_);
  }

  std::string Log() const { return ReadFileBytes(log_); }

  // Replays a track of `points` points without delay; `fault` strikes the map once the first
  // pair of sentences has been handed over. Answers the calls made after the fault.
  std::vector<RecordingMap::Call> ReplayBreakingTheMap(int points,
                                                       const std::function<void()>& fault) {
    const std::string track = folder_.File("track.plt");
    WriteFileBytes(track, ShortTrack(points));
    Form1->cFname->SetText(track);
    Form1->cDelay->SetText("0");
    size_t callsBeforeFault = 0;
    timed_.onSentence = [&](size_t number, const std::string&) {
      if (number != 2) return;
      fault();
      callsBeforeFault = timed_.calls.size();
    };
    Click(Form1->bStart);
    timed_.onSentence = nullptr;

    // Every point was still handed over, and the run ended as it does with a map that answers.
    EXPECT_EQ(timed_.Sentences().size(), 2u * (points - 1));
    EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(DeleteFileA(track.c_str())) << GetLastError();
    return {timed_.calls.begin() + static_cast<std::ptrdiff_t>(callsBeforeFault),
            timed_.calls.end()};
  }

  // The first `count` sentences handed to the map, each followed by "\n", as the map logs them.
  std::string FirstSentences(size_t count) const {
    std::string text;
    for (const RecordingMap::Call& call : timed_.calls) {
      if (count == 0) break;
      if (call.what.front() != '$') continue;
      text += call.what + "\n";
      --count;
    }
    return text;
  }

  static void ExpectGivenUpInTime(const std::vector<RecordingMap::Call>& calls) {
    for (const RecordingMap::Call& call : calls) {
      SCOPED_TRACE(call.what);
      EXPECT_NE(call.result, 0);
      EXPECT_LT(call.took, kCallLimit);
    }
  }

  TempDir folder_;
  std::string log_ = folder_.File("map.log");
  StandinMapProcess map_{{"--log", log_}};
  AqmapiLibrary library_;
  RecordingMap timed_{{.forwardTo = &library_}};
  MessageBoxRecorder boxes_;
  ApplicationScope app_;
};

TEST_F(WindowOnStandinMap, ATrackFileThatCannotBeOpenedIsReportedAndTheMapLeftInItsNormalMode) {
  const std::string held = folder_.File("held.plt");
  WriteFileBytes(held, ShortTrack(3));
  // Another program writing the track: it shares reading and writing, the replay only reading.
  std::optional<KernelHandle> writer(
      OpenAsAnotherProgram(held, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));
  ASSERT_NE(writer->Get(), nullptr);

  struct Case {
    const char* what;
    std::string fileName;
    std::string box;
  } cases[] = {
      {"held open for writing", held, "I/O error 32."},
      {"in a missing folder", folder_.File("gone") + "\\track.plt", "Invalid filename."},
      {"a folder", folder_.Path(), "File access denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.boxes.clear();
    const size_t logBefore = Log().size();
    Form1->cFname->SetText(c.fileName);
    Click(Form1->bStart);

    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, c.box);
    EXPECT_EQ(boxes_.boxes[0].flags, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    // The map's mode was restarted before the file was opened, and ended again after the error.
    EXPECT_EQ(Log().substr(logBefore), "STOP\nSTART\nSTOP\n");
    // The window stays as the failed run left it, until Cancel.
    EXPECT_FALSE(Form1->bStart->Enabled());
    EXPECT_TRUE(Form1->bCancel->Enabled());
    Click(Form1->bCancel);
  }

  // The writer gone, nothing of the failed runs holds the file.
  writer.reset();
  EXPECT_TRUE(DeleteFileA(held.c_str())) << GetLastError();
}

// A track whose source goes away mid-replay, as a network share may: the system then refuses the
// next read. A pipe that its writer closes gives such a refusal on any machine.
TEST_F(WindowOnStandinMap, ATrackThatCannotBeReadToItsEndIsReportedAndTheMapLeftInItsNormalMode) {
  const std::string pipeName =
      "\\\\.\\pipe\\trailcast-faults-" + std::to_string(GetCurrentProcessId());
  HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 1, 1 << 16, 1 << 16, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  std::thread writer([pipe] {
    KernelHandle owner(pipe);
    ConnectNamedPipe(pipe, nullptr);
    const std::string track = ShortTrack(3);
    DWORD written = 0;
    WriteFile(pipe, track.data(), static_cast<DWORD>(track.size()), &written, nullptr);
    FlushFileBuffers(pipe);  // returns once the replay has read everything
  });
  Form1->cFname->SetText(pipeName);
  Form1->cDelay->SetText("0");
  Click(Form1->bStart);
  // Should the replay never have come, a reader of our own lets the writer finish.
  OpenAsAnotherProgram(pipeName, GENERIC_READ, 0);
  writer.join();

  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"I/O error 109."});
  EXPECT_EQ(Log(), "STOP\nSTART\n" + FirstSentences(4) + "STOP\n");
  EXPECT_EQ(timed_.Sentences().size(), 4u);
  EXPECT_FALSE(Form1->bStart->Enabled());
}

TEST_F(WindowOnStandinMap, AMapClosedMidReplayIsGivenUpAtEveryCallAndTheRunFinishes) {
  std::vector<RecordingMap::Call> after =
      ReplayBreakingTheMap(4, [&] { ASSERT_TRUE(map_.Close(kStartLimitMs).has_value()); });
  // Two more pairs and the final StopMM.
  EXPECT_EQ(after.size(), 5u);
  ExpectGivenUpInTime(after);
  EXPECT_EQ(Log(), "STOP\nSTART\n" + FirstSentences(2));
}

TEST_F(WindowOnStandinMap, AMapThatStopsAnsweringMidReplayCostsOneTimeoutACall) {
  KernelHandle mapThread;
  std::vector<RecordingMap::Call> after = ReplayBreakingTheMap(4, [&] {
    DWORD threadId = GetWindowThreadProcessId(map_.Window(), nullptr);
    mapThread = KernelHandle(OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId));
    ASSERT_NE(mapThread.Get(), nullptr);
    ASSERT_NE(SuspendThread(mapThread.Get()), static_cast<DWORD>(-1));
  });
  if (mapThread.Get()) ResumeThread(mapThread.Get());
  EXPECT_EQ(after.size(), 5u);
  ExpectGivenUpInTime(after);
}

}  // namespace
