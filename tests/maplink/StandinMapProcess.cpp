/*
 * Runs StandinMap.exe from the running program's own directory as a child process for tests. The
 * constructor keeps the process handle and the first thread's id; the window is not stored but
 * searched for through that thread on each request. Both waits poll against a steady-clock
 * deadline and give up early once the process has ended. The destructor tries an orderly close
 * before it uses force.
 */
#include "StandinMapProcess.h"

#include <chrono>

#include "maplink/standin/StandinProtocol.h"

namespace {

BOOL CALLBACK FindMapWindow(HWND window, LPARAM found) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != kStandinMapClass) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

std::string ProgramDirectory() {
  char path[MAX_PATH * 4] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string text(path, length);
  // Keeps the trailing separator, so a file name can be appended directly.
  return text.substr(0, text.find_last_of("\\/") + 1);
}

StandinMapProcess::StandinMapProcess(const std::string& arguments) {
  std::string commandLine = "\"" + ProgramDirectory() + "StandinMap.exe\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return;
  }
  process_ = KernelHandle(info.hProcess);
  KernelHandle thread(info.hThread);
  threadId_ = info.dwThreadId;
}

StandinMapProcess::~StandinMapProcess() {
  // Close returns an optional, so an exit code of 0 still counts as closed; only a process that
  // outlasts the ten seconds is terminated.
  if (Started() && !Ended(0) && !Close(10000)) TerminateProcess(process_.Get(), 99);
}

HWND StandinMapProcess::Window() const {
  HWND found = nullptr;
  EnumThreadWindows(threadId_, FindMapWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool StandinMapProcess::Ended(DWORD ms) const {
  return WaitForSingleObject(process_.Get(), ms) == WAIT_OBJECT_0;
}

bool StandinMapProcess::WaitUntilAnswering(MovingMapApi& api, DWORD limitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (Started() && std::chrono::steady_clock::now() < deadline) {
    if (api.FindAqm() == 0) return true;
    // Doubles as the pause between two tries and as the check for an early exit.
    if (Ended(50)) return false;
  }
  return false;
}

bool StandinMapProcess::WaitForWindow(DWORD limitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (Started() && std::chrono::steady_clock::now() < deadline) {
    if (Window()) return true;
    if (Ended(50)) return false;
  }
  return false;
}

std::optional<DWORD> StandinMapProcess::Close(DWORD limitMs) {
  // Posted rather than sent, so a busy window cannot block the caller past limitMs.
  if (HWND window = Window()) PostMessageA(window, WM_CLOSE, 0, 0);
  if (!Ended(limitMs)) return std::nullopt;
  DWORD exitCode = 0;
  GetExitCodeProcess(process_.Get(), &exitCode);
  return exitCode;
}
