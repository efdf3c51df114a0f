#pragma once
// The stand-in moving map as a child process of a test: started beside the test program, waited
// for, closed as a user would close it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "outputs/MovingMapApi.h"
#include "platform/win32/HandleOwner.h"
#include "tests/support/Process.h"

class StandinMapProcess {
 public:
  // Starts StandinMap.exe from the test program's directory with the given arguments.
  explicit StandinMapProcess(const std::vector<std::string>& arguments);
  // A map still running is closed, and ended if it does not close.
  ~StandinMapProcess();
  StandinMapProcess(const StandinMapProcess&) = delete;
  StandinMapProcess& operator=(const StandinMapProcess&) = delete;

  bool Started() const { return process_.Started(); }
  // The map's window, once it has made one.
  HWND Window() const;

  // Tries FindAqm until it answers 0, for at most limitMs; false when it never did or the map
  // ended first.
  bool WaitUntilAnswering(MovingMapApi& api, DWORD limitMs);
  // Waits for the window to exist, whether or not it answers yet.
  bool WaitForWindow(DWORD limitMs);
  // Posts WM_CLOSE and waits for the process to end; its exit code, or nothing when it did not
  // end within limitMs.
  std::optional<int> Close(DWORD limitMs);

 private:
  // Waits for the process to end for at most ms; true when it has ended.
  bool Ended(DWORD ms);

  ChildProcess process_;
};
