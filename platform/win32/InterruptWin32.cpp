#include <windows.h>

#include <atomic>

#include "platform/Interrupt.h"
#include "platform/win32/InterruptEvent.h"

namespace {
std::atomic<bool> gInterrupted{false};
// Set by the handler, so a sleeping wait wakes at once.
HANDLE gWake = nullptr;

// Runs on a thread of its own that the console starts; the replay reads the flag.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    gInterrupted = true;
    if (gWake) SetEvent(gWake);
    return TRUE;
  }
  return FALSE;
}
}  // namespace

void CatchInterrupt() {
  gWake = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool InterruptRequested() { return gInterrupted; }

void RequestInterrupt() { OnConsoleControl(CTRL_C_EVENT); }

void SleepUnlessInterrupted(unsigned ms) {
  if (gInterrupted) return;
  if (gWake) {
    WaitForSingleObject(gWake, ms);
  } else {
    Sleep(ms);
  }
}

// The event the to-map replay's message wait also wakes on.
HANDLE InterruptEvent() { return gWake; }
