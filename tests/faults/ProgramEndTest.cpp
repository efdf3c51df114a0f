// Trailcast.exe itself, with its settings file beside it: when the settings cannot be saved at
// the end, the program says so in its error box and still ends normally.
#include <gtest/gtest.h>

#include "tests/faults/FaultSupport.h"
#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFiles.h"

namespace {

constexpr DWORD kLimitMs = 10000;
// Where the system's message box keeps its text.
constexpr int kMessageBoxText = 0xFFFF;

struct WindowSearch {
  DWORD processId;
  const char* className;
  HWND found;
};

BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (processId != search->processId || std::string(className) != search->className ||
      !IsWindowVisible(window)) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

// A visible top-level window of the process with the given class, or null.
HWND VisibleWindowOf(DWORD processId, const char* className) {
  WindowSearch search{processId, className, nullptr};
  EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST(TrailcastProgram, EndsNormallyWhenItCannotSaveItsSettings) {
  TempDir dir;
  for (const char* file : {"Trailcast.exe", "aqmapi.dll"}) {
    ASSERT_TRUE(CopyFileA(BesideThisProgram(file).c_str(), dir.File(file).c_str(), FALSE));
  }
  const std::string ini = dir.File("Trailcast.ini");
  const std::string saved = "[System]\r\nLeft=10\r\nTop=20\r\nDelay=30\r\n";
  WriteFileBytes(ini, saved);
  // Another program keeps the file open and lets others only read it.
  KernelHandle reader = OpenAsAnotherProgram(ini, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(reader.Get(), nullptr);

  ChildProcess program(dir.File("Trailcast.exe"), {});
  ASSERT_TRUE(program.Started());
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (window = VisibleWindowOf(program.Id(), "TrailcastForm")) != nullptr; }, program,
      kLimitMs));
  RECT bounds{};
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.top, 20);

  // Moved, the window has a position to save.
  SetWindowPos(window, nullptr, 40, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PostMessageA(window, WM_CLOSE, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = VisibleWindowOf(program.Id(), "#32770")) != nullptr; },
                        program, kLimitMs));
  EXPECT_EQ(WindowTextOf(box), "Trailcast");
  char text[512] = {};
  GetDlgItemTextA(box, kMessageBoxText, text, sizeof text);
  EXPECT_EQ(std::string(text), "Unable to write to " + ini + ".");
  PostMessageA(box, WM_COMMAND, IDOK, 0);

  EXPECT_EQ(program.Wait(std::chrono::milliseconds(kLimitMs)), 0);
  EXPECT_EQ(ReadFileBytes(ini), saved);
}

}  // namespace
