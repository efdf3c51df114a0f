// trailcast-cli --to-map replaying into the stand-in moving map while others get at the track
// file, and into a map that is slow to answer.
#include <gtest/gtest.h>

#include "maplink/AqmapiLibrary.h"
#include "tests/cli/CliProcess.h"
#include "tests/faults/FaultSupport.h"
#include "tests/standin/StandinMapProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFiles.h"

namespace {

constexpr DWORD kStartLimitMs = 10000;
constexpr DWORD kRunLimitMs = 30000;

// The sentences the replay of `track` hands the map, one a line, as trailcast-cli prints them.
std::string SentencesOf(const std::string& track) {
  CliResult printed = RunCli({track});
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  return printed.out;
}

// What a program wrote to standard error, with the system's line ends made "\n".
std::string ErrorText(const std::string& path) {
  std::string text = ReadFileBytes(path);
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// Zero when the attempt succeeded, else the system's error number.
DWORD ErrorOf(bool succeeded) { return succeeded ? 0 : GetLastError(); }

DWORD OpenForWriting(const std::string& path, DWORD disposition) {
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  return ErrorOf(OpenAsAnotherProgram(path, GENERIC_WRITE, shareAll, disposition).Get());
}

// The stand-in map, logging into `folder`, and trailcast-cli replaying `track` into it.
struct ReplayIntoMap {
  ReplayIntoMap(const TempDir& folder, const std::string& track, const std::string& delay)
      : log(folder.File("map.log")), errors(folder.File("cli-errors.txt")), map({"--log", log}) {
    AqmapiLibrary api;
    if (!map.WaitUntilAnswering(api, kStartLimitMs)) return;
    cli.emplace(OurProgram("trailcast-cli"),
                std::vector<std::string>{"--to-map", "--delay", delay, track},
                ProcessStreams{"", errors, errors});
  }

  // Waits until the first sentence has reached the map; false when the replay ended first.
  bool WaitForFirstSentence() {
    return cli && cli->Started() &&
           WaitUntil([&] { return Lines(ReadFileBytes(log)).size() >= 3; }, *cli, kRunLimitMs) &&
           cli->Running();
  }

  std::string log, errors;
  StandinMapProcess map;
  std::optional<ChildProcess> cli;
};

TEST(CliReplayFaults, OthersCannotDeleteOrTruncateTheTrackWhileItIsReplayed) {
  TempDir folder;
  const std::string track = folder.File("track.plt");
  WriteFileBytes(track, ShortTrack(6));
  const std::string sentences = SentencesOf(track);
  ReplayIntoMap replay(folder, track, "300");
  ASSERT_TRUE(replay.WaitForFirstSentence()) << "the replay did not get under way";

  struct Attempt {
    const char* what;
    std::function<DWORD()> act;
  } attempts[] = {
      {"delete", [&] { return ErrorOf(DeleteFileA(track.c_str())); }},
      {"rename", [&] { return ErrorOf(MoveFileA(track.c_str(), (track + ".old").c_str())); }},
      {"truncate", [&] { return OpenForWriting(track, TRUNCATE_EXISTING); }},
      {"write", [&] { return OpenForWriting(track, OPEN_EXISTING); }},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.what);
    EXPECT_EQ(attempt.act(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }

  EXPECT_EQ(replay.cli->Wait(std::chrono::milliseconds(kRunLimitMs)), 0);
  EXPECT_EQ(ErrorText(replay.errors), "File finished\n");
  EXPECT_EQ(ReadFileBytes(replay.log), "STOP\nSTART\n" + sentences + "STOP\n");
  // The replay let go of the file at its end.
  EXPECT_TRUE(DeleteFileA(track.c_str())) << GetLastError();
}

// The Unix path of a file under Wine; empty on a system that is not Wine.
std::string UnixPathOf(const std::string& path) {
  using ToUnix = char*(CDECL*)(const WCHAR*);
  auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  std::wstring wide(path.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                  wide.data(), static_cast<int>(wide.size())));
  char* unixPath = toUnix(wide.c_str());
  if (!unixPath) return {};
  std::string text = unixPath;
  HeapFree(GetProcessHeap(), 0, unixPath);
  return text;
}

// Under Wine, people on Linux can still delete or cut short a file the replay holds open.
TEST(CliReplayFaults, ATrackCutShortOrRemovedOnTheUnixSideEndsTheReplayNormally) {
  const int kPoints = 8;
  // Lines far longer than any read buffer, so that the replay still has reading to do.
  const size_t kPadding = 100000;
  struct Case {
    const char* what;
    const char* command;  // with the file's Unix path after it
    bool everySentence;   // else fewer than all, but whole pairs
  } cases[] = {
      {"cut short", "truncate -s 0", false},
      {"removed", "rm -f", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    const std::string track = folder.File("track.plt");
    WriteFileBytes(track, ShortTrack(kPoints, kPadding));
    const std::string unixTrack = UnixPathOf(track);
    if (unixTrack.empty()) GTEST_SKIP() << "not running under Wine";
    const std::string sentences = SentencesOf(track);
    ReplayIntoMap replay(folder, track, "200");
    ASSERT_TRUE(replay.WaitForFirstSentence()) << "the replay did not get under way";

    // Wine gives no handle to wait on for a Unix program; its effect is what counts.
    ChildProcess unixProcess("/bin/sh", {"-c", std::string(c.command) + " '" + unixTrack + "'"});
    ASSERT_TRUE(unixProcess.Started());
    ASSERT_TRUE(WaitUntil(
        [&] {
          WIN32_FILE_ATTRIBUTE_DATA data{};
          if (!GetFileAttributesExA(track.c_str(), GetFileExInfoStandard, &data)) return true;
          return data.nFileSizeLow == 0 && data.nFileSizeHigh == 0;
        },
        *replay.cli, kRunLimitMs));

    EXPECT_EQ(replay.cli->Wait(std::chrono::milliseconds(kRunLimitMs)), 0);
    EXPECT_EQ(ErrorText(replay.errors), "File finished\n");
    const std::vector<std::string> logged = Lines(ReadFileBytes(replay.log));
    ASSERT_GE(logged.size(), 5u);
    EXPECT_EQ(logged.front(), "STOP");
    EXPECT_EQ(logged[1], "START");
    EXPECT_EQ(logged.back(), "STOP");
    const size_t loggedSentences = logged.size() - 3;
    if (c.everySentence) {
      EXPECT_EQ(ReadFileBytes(replay.log), "STOP\nSTART\n" + sentences + "STOP\n");
    } else {
      EXPECT_LT(loggedSentences, Lines(sentences).size());
      EXPECT_EQ(loggedSentences % 2, 0u);
    }
  }
}

TEST(CliReplayFaults, AMapSlowerThanTheTimeoutIsNotRunningAndOneWithinItGetsEverything) {
  TempDir folder;
  const std::string track = folder.File("track.plt");
  WriteFileBytes(track, ShortTrack(4));
  const std::string sentences = SentencesOf(track);
  struct Case {
    int replyDelayMs;
    int exitCode;
    std::string errors;
    std::string log;
  } cases[] = {
      {300, 2, "Aquilmap must be running\n", ""},
      {50, 0, "File finished\n", "STOP\nSTART\n" + sentences + "STOP\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replyDelayMs);
    const std::string log = folder.File("map-" + std::to_string(c.replyDelayMs) + ".log");
    StandinMapProcess map({"--reply-delay", std::to_string(c.replyDelayMs), "--log", log});
    ASSERT_TRUE(map.WaitForWindow(kStartLimitMs));
    CliResult r = RunCli({"--to-map", "--delay", "0", track});
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, c.errors);
    ASSERT_TRUE(map.Close(kStartLimitMs).has_value());
    EXPECT_EQ(ReadFileBytes(log), c.log);
  }
}

}  // namespace
