#pragma once
#include "assembly/RunChoice.h"
#include "cli/Options.h"
#include "platform/Clock.h"

// Replays into the moving map through its API library as the window does, and to the outputs
// of `choice` besides, the map first; the refusals and the final status go to standard error.
// Answers the exit status: 0 when the run ended, 2 when it was refused.
int ReplayToMap(const CliOptions& options, RunChoice choice, LocalClock& clock);
