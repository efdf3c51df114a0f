#pragma once
// The one replay loop, shared by the window and trailcast-cli: a track file's lines through the
// per-line step, their sentences to the sink, paced, held while paused, stopped when asked.
#include <cstdint>
#include <string>

#include "platform/Clock.h"
#include "replay/PointStep.h"
#include "run/Pacing.h"
#include "run/ReplayHost.h"
#include "run/RunTimer.h"
#include "run/SentenceSink.h"

// What a replay covers beyond the plain one: where it starts and how often it goes round.
struct ReplayPlan {
  int64_t fromPoint = 1;  // the first point whose sentences are sent; the one before it is read
  int passes = 1;         // 0: over and over until stopped
};

// Told of the replay's progress, for a progress line.
class ReplayObserver {
 public:
  virtual ~ReplayObserver() = default;
  virtual void PointDone(int64_t /*pointInPass*/) {}
};

struct RunParts {
  RunControl& control;
  RunTimer& timer;
  Pacing& pacing;
  SentenceSink& sink;
  LocalClock& clock;  // stands in for missing time stamps
  ReplayPlan plan = {};
  ReplayObserver* observer = nullptr;
  StepForms forms = {};  // the sentence forms the sinks take
};

enum class RunEnd { Finished, Cancelled };

struct RunSummary {
  RunEnd end = RunEnd::Finished;
  int64_t pointsInTrack = 0;  // points of the file, counted in the first pass
};

// Opens the track file, reads past its header and replays every line after it, as often as
// the plan says. Before each line it holds while paused (looking every 100 ms) and stops when a
// stop was asked for. The file is closed again whatever happens; errors leave it for the caller.
RunSummary ReplayTrackFile(const std::string& fileName, RunParts& parts);
