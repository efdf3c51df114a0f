#pragma once
// The replay run: what the Start button does.
#include <cstdint>

#include "assembly/RunChoice.h"
#include "outputs/MovingMapApi.h"
#include "platform/Clock.h"
#include "run/ReplayHost.h"

// Everything a run talks to. One context lives as long as its window; it also tells a run
// whether a newer run has started inside its waits.
struct ReplayContext {
  ReplayWindow& window;
  MessagePump& pump;
  MovingMapApi& map;
  TickCounter& ticks;
  LocalClock& clock;
  uint64_t runGeneration = 0;  // bumped by every run that gets past the refusals
  // What the next run does beyond the plain replay, all opt-in. The track file and the delay
  // are the window's own; the status line and the map come before the outputs given here.
  RunChoice choice = {};
  SentenceForm mapForm = SentenceForm::Map;  // what the map and the status line get
  TickCounter* preciseTicks = nullptr;       // the recorded pace's schedule; `ticks` when unset
};

// Checks that the moving map answers and a file is named, puts the window into its running
// state, restarts the map's API mode and replays the track file point by point with the
// window's delay, pause and cancel. Errors leave it (after the file is closed and the map's
// mode is ended) for the caller's error box.
void ReplayTrack(ReplayContext& context);
