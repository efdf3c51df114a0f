#pragma once
// Ctrl-C asks the replay to stop, as the Cancel button would; unlike the window, it also ends a
// wait in progress.

// Installs the handler; call once at start.
void CatchInterrupt();
bool InterruptRequested();
// Sleeps up to `ms`, less when Ctrl-C comes meanwhile.
void SleepUnlessInterrupted(unsigned ms);

#ifdef _WIN32
#include <windows.h>
// Signalled by Ctrl-C: a wait on the message queue can wake on it too.
HANDLE InterruptEvent();
#endif
