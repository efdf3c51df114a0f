// StandinMap.exe: the stand-in moving map. It runs until its window is closed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProgramPath.h"
#include "standin/EventLog.h"
#include "standin/MapWindow.h"
#include "standin/StandinOptions.h"

namespace {

std::string LogBesideExecutable() { return ProgramFolder() + "StandinMap.log"; }

// Under Wine the standard error of a window program reaches the terminal that started it.
void Complain(const std::string& text) {
  std::fputs(("StandinMap: " + text + "\n").c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::vector<std::string> arguments(__argv + 1, __argv + __argc);
  StandinOptionsResult parsed = ParseStandinOptions(arguments);
  if (!parsed.error.empty()) {
    Complain(parsed.error + "\n" + kStandinUsage);
    return 1;
  }
  bool logChosen = !parsed.options.logPath.empty();
  EventLog log(logChosen ? parsed.options.logPath : LogBesideExecutable());
  if (!log.IsOpen()) {
    std::string text = "cannot open the log file " + log.Path() + " (system error " +
                       std::to_string(log.OpenError()) + ")";
    Complain(text);
    // Started by hand, there is no terminal to read; a script that chose the file has one.
    if (!logChosen) MessageBoxA(nullptr, text.c_str(), "StandinMap", MB_OK | MB_ICONSTOP);
    return 2;
  }

  std::optional<EventLog> times;
  if (!parsed.options.timesPath.empty()) {
    times.emplace(parsed.options.timesPath);
    if (!times->IsOpen()) {
      Complain("cannot open the times file " + times->Path() + " (system error " +
               std::to_string(times->OpenError()) + ")");
      return 2;
    }
  }

  if (!MapWindow::RegisterWindowClass(instance)) {
    Complain("cannot register the window class");
    return 3;
  }
  MapWindow map(instance, log, times ? &*times : nullptr, parsed.options.replyDelayMs);
  if (!map.Handle()) {
    Complain("cannot create the window");
    return 3;
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
