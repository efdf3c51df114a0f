#pragma once
#include <cstdio>

#include "cli/Options.h"
#include "platform/Clock.h"

// Reads the track as the replay run does and writes every sentence the run would hand to the
// moving map, one per line, to `out`. Answers the status the run would end with: "File
// finished", or "Cancelled" after Ctrl-C. Errors leave as exceptions; what was written stays.
const char* PrintReplay(const CliOptions& options, LocalClock& clock, std::FILE* out);
