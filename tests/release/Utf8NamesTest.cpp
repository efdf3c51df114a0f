// Track files whose names hold characters outside the system's ANSI code page. The programs keep
// their texts as byte strings through the ANSI functions; their manifest makes those functions
// take UTF-8, so every name opens. This test program carries the same manifest, so the window
// runs in it as in Trailcast.exe, and it hands the names to trailcast-cli.exe as a user's
// command line would.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/cli/CliProcess.h"
#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "ui/Settings.h"
#include "ui/Unit1.h"

namespace {

// Every point with its own time stamp, so that no sentence depends on the clock.
const char kTrack[] =
    "Test track\r\nDatum: WGS 84\r\nAltitude: feet\r\nName\r\nNote\r\nColumns\r\n"
    "47.1,8.5,0,1500,45000.5\r\n"
    "47.11,8.51,0,1510,45000.501\r\n"
    "47.12,8.52,0,1520,45000.502\r\n";

// UTF-8, as the names reach the programs; none of them fits one ANSI code page.
const char* const kNames[] = {
    "caf\xC3\xA9-\xE6\x97\xA5\xE6\x9C\xAC.plt",                               // café-日本.plt
    "\xD0\xBC\xD0\xB0\xD1\x80\xD1\x88\xD1\x80\xD1\x83\xD1\x82 \xCE\xB1.plt",  // маршрут α.plt
};

// A track file of that name in `dir`, written with the ANSI function as the programs read it.
std::string WriteTrack(const TempDir& dir, const char* name) {
  const std::string path = dir.Path() + "\\" + name;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD written = 0;
  WriteFile(file, kTrack, sizeof kTrack - 1, &written, nullptr);
  CloseHandle(file);
  return path;
}

TEST(Utf8Names, TheManifestMakesUtf8TheActiveCodePage) { EXPECT_EQ(GetACP(), UINT{CP_UTF8}); }

TEST(Utf8Names, OpenInTheWindowsFileBoxAndOnTheCommandLine) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string track = WriteTrack(dir, name);

    CliResult cli = RunCli({"--now", "2026-12-14 12:00:00", track});
    EXPECT_EQ(cli.exitCode, 0);
    EXPECT_EQ(cli.err, "");
    EXPECT_NE(cli.out, "");

    SetSettingsDirectoryOverride(dir.Path());
    {
      MessageBoxRecorder boxes;
      RecordingMap map;
      ApplicationScope app;
      app->CreateForm(Form1, map);
      Form1->cFname->SetText(track);
      Form1->cDelay->SetText("0");
      SendMessageA(Form1->bStart->Handle(), BM_CLICK, 0, 0);
      EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
      EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
      std::string sent;
      for (const std::string& sentence : map.SentenceTexts()) sent += sentence + "\n";
      // The same sentences as the command line's, read from the same file.
      EXPECT_EQ(sent, cli.out);
    }
    SetSettingsDirectoryOverride("");
  }
}

}  // namespace
