#pragma once
// Ctrl-C asks the replay to stop, as the Cancel button would; unlike the window, it also ends a
// wait in progress. A wait that also wakes on other input waits on its wake as well
// (platform/posix/InterruptWake.h, platform/win32/InterruptEvent.h).

// Installs the handler; call once at start.
void CatchInterrupt();
bool InterruptRequested();
// Asks the stop Ctrl-C asks for, from the program itself (the q key).
void RequestInterrupt();
// Sleeps up to `ms`, less when Ctrl-C comes meanwhile.
void SleepUnlessInterrupted(unsigned ms);
