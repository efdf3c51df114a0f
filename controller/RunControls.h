#pragma once
// Pause, Resume and Cancel: what the window's buttons do to a running replay. The run reads the
// flags they set before each line and in its waits.
#include "run/ReplayHost.h"

// Pause when running, Resume when paused; the button's caption says which comes next.
void TogglePause(ReplayWindow& window);

// Asks the run to stop and gives the buttons back their idle state at once.
void CancelReplay(ReplayWindow& window);
