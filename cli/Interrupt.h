#pragma once
// Ctrl-C asks the replay to stop, as the Cancel button would: it stops before the next line.

// Installs the handler; call once at start.
void CatchInterrupt();
bool InterruptRequested();
