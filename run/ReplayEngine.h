#pragma once
// The one replay loop, shared by the window and trailcast-cli: a track file's lines through the
// per-line step, their sentences to the sink, paced, held while paused, stopped when asked.
#include <string>

#include "platform/Clock.h"
#include "run/Pacing.h"
#include "run/ReplayHost.h"
#include "run/RunTimer.h"
#include "run/SentenceSink.h"

struct RunParts {
  RunControl& control;
  RunTimer& timer;
  Pacing& pacing;
  SentenceSink& sink;
  LocalClock& clock;  // stands in for missing time stamps
};

enum class RunEnd { Finished, Cancelled };

// Opens the track file, reads past its header and replays every line after it. Before each line
// it holds while paused (looking every 100 ms) and stops when a stop was asked for. The file is
// closed again whatever happens; errors leave it for the caller.
RunEnd ReplayTrackFile(const std::string& fileName, RunParts& parts);
