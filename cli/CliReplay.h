#pragma once
// What every trailcast-cli replay shares, whichever outputs it has: the run the options choose
// (pace, plan), the progress line, Ctrl-C.
#include "cli/Options.h"
#include "platform/Clock.h"
#include "run/AssembledRun.h"
#include "run/RunChoice.h"

// The run the options choose, its outputs still to add: no pace without --delay or --speed,
// except into the moving map, which is paced as the window's blank delay box (500 ms). With
// --speed and no --delay, a point whose time stamp cannot be trusted waits a second.
RunChoice CliChoice(const CliOptions& options);

// Ctrl-C in the Cancel button's place; nothing pauses a command-line replay.
class InterruptControl : public RunControl {
 public:
  bool Paused() override { return false; }
  bool StopRequested() override;
};

// What the command line lends a run: Ctrl-C ends its waits and stops it.
struct CliRunHost {
  CliRunHost(MessagePump& pump, LocalClock& clock);
  InterruptControl control;
  RunHost host;
};

// Whether a progress line is wanted: a paced replay, standard error a terminal, no --quiet.
bool WantsProgress(const CliOptions& options);

// Replays on the outputs of `choice` (no moving map) and answers the status the run ended
// with: "File finished", or "Cancelled" after Ctrl-C. Errors leave as exceptions.
const char* ReplayToOutputs(const CliOptions& options, RunChoice choice, LocalClock& clock);
