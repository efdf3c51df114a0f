#pragma once
// What every trailcast-cli replay shares, whichever outputs it has: the run the options choose
// (pace, plan), the progress line, Ctrl-C.
#include "assembly/AssembledRun.h"
#include "assembly/RunChoice.h"
#include "cli/Keys.h"
#include "cli/Options.h"
#include "platform/Clock.h"
#include "web/LivePage.h"

// The run the options choose, its outputs still to add: no pace without --delay or --speed,
// except into the moving map, which is paced as the window's blank delay box (500 ms). With
// --speed and no --delay, a point whose time stamp cannot be trusted waits a second.
RunChoice CliChoice(const CliOptions& options);

// Ctrl-C (and the q key) in the Cancel button's place; the space key pauses a replay that keys
// steer.
class InterruptControl : public RunControl {
 public:
  bool Paused() override { return keys && keys->Paused(); }
  bool StopRequested() override;
  const KeySteering* keys = nullptr;
};

// What the command line lends a run: Ctrl-C ends its waits and stops it.
struct CliRunHost {
  CliRunHost(MessagePump& pump, LocalClock& clock);
  InterruptControl control;
  RunHost host;
};

// Whether a progress line is wanted: a paced replay, standard error a terminal, no --quiet.
bool WantsProgress(const CliOptions& options);

// Whether keys may steer the replay: a paced one, not into the moving map (whose run waits on
// the window's messages); OpenKeyboard then says whether there is a terminal to read them from.
bool WantsKeys(const CliOptions& options);

// Replays on the outputs of `choice` (no moving map) and answers the status the run ended
// with: "File finished", or "Cancelled" after Ctrl-C or q. Errors leave as exceptions. Keys on
// a terminal steer it (see cli/Keys.h) when WantsKeys. The live map page, if any, follows it.
const char* ReplayToOutputs(const CliOptions& options, RunChoice choice, LocalClock& clock,
                            LivePage* page = nullptr);

// The pace as the live page's panel shows it: "20x", "1000 ms", "as fast as possible".
std::string PaceWords(const CliOptions& options);
