#pragma once
// The one place a run is put together: from a host's choice, the pacing, the timer it waits on
// and the list of outputs, and from the outputs the sentence forms to build.
#include <functional>
#include <memory>
#include <optional>

#include "assembly/PassPoints.h"
#include "assembly/RunChoice.h"
#include "assembly/TimeWindow.h"
#include "platform/Clock.h"
#include "platform/PreciseTime.h"
#include "run/Epoch.h"
#include "run/Pacing.h"
#include "run/ReplayEngine.h"
#include "run/ReplayHost.h"
#include "run/RunTimer.h"
#include "track/Deviates.h"

// What the host lends the run.
struct RunHost {
  RunControl& control;
  MessagePump& pump;
  TickCounter& ticks;
  LocalClock& clock;  // stands in for missing time stamps
  // The recorded pace keeps its schedule on this finer counter; `ticks` when none.
  TickCounter* preciseTicks = nullptr;
  std::function<bool()> waitsEndWhen;    // ends every wait early (the command line's Ctrl-C)
  std::function<bool()> supersededWhen;  // a newer run started inside a wait (the window's)
};

class AssembledRun {
 public:
  // The choice must outlive the run.
  // The forms to build are settled here, from what the outputs want now.
  AssembledRun(const RunChoice& choice, const RunHost& host);
  AssembledRun(const AssembledRun&) = delete;
  AssembledRun& operator=(const AssembledRun&) = delete;

  // The counter the run's waits and schedule are reckoned on.
  TickCounter& Ticks() { return ticks_; }
  RunTimer& Timer() { return timer_; }
  // Replays the choice's track file on the outputs; see ReplayPoints.
  RunSummary Replay();

 private:
  // The points of one pass as PassPoints opens them, with the receiver's faults the choice asks
  // for.
  std::unique_ptr<PointSource> OpenFaultyPoints();

  const RunChoice& choice_;
  RunHost host_;
  TickCounter& ticks_;
  // The recorded pace waits on a 1 ms system timer while the run lives.
  std::optional<FineTimerResolution> fineTimer_;
  RunTimer timer_;
  std::unique_ptr<Pacing> pacing_;
  PassPoints passPoints_;
  OutputList outputs_;
  // Told the points as the file gives them: the outputs that draw the track, the one itself
  // when there is one (no call for each point to those that do not).
  OutputList trackOutputs_;
  EpochOutput* tap_ = nullptr;
  CycleForms forms_;
  ReplayPlan plan_;  // the choice's, with its window of time
  std::optional<TimeWindow> window_;
  std::optional<Deviates> dropouts_;  // draws which cycles are dropped
  uint64_t passes_ = 0;               // opened so far: each pass has noise of its own
  bool readAhead_ = false;            // each pass read on a thread of its own
};
