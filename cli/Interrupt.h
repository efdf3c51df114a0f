#pragma once
// Ctrl-C asks the replay to stop, as the Cancel button would; unlike the window, it also ends a
// wait in progress.

// Installs the handler; call once at start.
void CatchInterrupt();
bool InterruptRequested();
// Sleeps up to `ms`, less when Ctrl-C comes meanwhile.
void SleepUnlessInterrupted(unsigned ms);
