#pragma once
#include "cli/Options.h"
#include "platform/Clock.h"
#include "replay/PointStep.h"
#include "run/SentenceSink.h"

// Replays through the moving map's API library exactly as the window does, with the console
// as the window, and to `alsoTo` besides; `forms` are those `alsoTo` takes. Answers the exit
// status: 0 when the run ended, 2 when it was refused.
int ReplayToMap(const CliOptions& options, LocalClock& clock, SentenceSink& alsoTo,
                const StepForms& forms);
