#pragma once
// The replay run: what the Start button does.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "run/MovingMapApi.h"
#include "run/Pacing.h"
#include "run/RecordedPacing.h"
#include "run/ReplayEngine.h"
#include "run/ReplayHost.h"
#include "run/SentenceSink.h"

// What a run does beyond the plain replay, all opt-in: the defaults are the plain replay.
struct ReplayChoices {
  std::optional<RecordedPace> recordedPace;  // pace by the track's time instead of the delay
  ReplayPlan plan;
  SentenceSink* alsoTo = nullptr;  // outputs besides the status line and the map
  ReplayObserver* observer = nullptr;
  std::function<bool()> waitsEndWhen;        // ends every wait early (the command line's Ctrl-C)
  TickCounter* preciseTicks = nullptr;       // the recorded pace's schedule; `ticks` when unset
  SentenceForm mapForm = SentenceForm::Map;  // what the map and the status line get
  StepForms forms = {};                      // the forms to build: the map's, and those of `alsoTo`
};

// Everything a run talks to. One context lives as long as its window; it also tells a run
// whether a newer run has started inside its waits.
struct ReplayContext {
  ReplayWindow& window;
  MessagePump& pump;
  MovingMapApi& map;
  TickCounter& ticks;
  LocalClock& clock;
  uint64_t runGeneration = 0;  // bumped by every run that gets past the refusals
  ReplayChoices choices = {};
};

// Checks that the moving map answers and a file is named, puts the window into its running
// state, restarts the map's API mode and replays the track file point by point with the
// window's delay, pause and cancel. Errors leave it (after the file is closed and the map's
// mode is ended) for the caller's error box.
void ReplayTrack(ReplayContext& context);
