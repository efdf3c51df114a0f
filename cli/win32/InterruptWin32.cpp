#include <windows.h>

#include <atomic>

#include "cli/Interrupt.h"

namespace {
std::atomic<bool> gInterrupted{false};

// Runs on a thread of its own that the console starts; the replay reads the flag.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    gInterrupted = true;
    return TRUE;
  }
  return FALSE;
}
}  // namespace

void CatchInterrupt() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool InterruptRequested() { return gInterrupted; }
