#pragma once
// What every trailcast-cli replay shares, whichever outputs it has: the pacing the options ask
// for, the plan (start point, passes), the progress line, Ctrl-C.
#include <cstdio>
#include <memory>

#include "cli/Options.h"
#include "run/ReplayEngine.h"

// With --speed and no --delay: what a point whose time stamp cannot be trusted waits.
inline constexpr char kRecordedFallbackDelay[] = "1000";

// Fixed delay, recorded time, or none; Ctrl-C ends its waits.
std::unique_ptr<Pacing> CliPacing(const CliOptions& options, RunControl& control);

ReplayPlan CliPlan(const CliOptions& options);

// Ctrl-C in the Cancel button's place; nothing pauses a command-line replay.
class InterruptControl : public RunControl {
 public:
  bool Paused() override { return false; }
  bool StopRequested() override;
};

// Whether a progress line is wanted: a paced replay, standard error a terminal, no --quiet.
bool WantsProgress(const CliOptions& options);

// Replays on the outputs in `sink` (no moving map) and answers the status the run ended
// with: "File finished", or "Cancelled" after Ctrl-C. Errors leave as exceptions.
const char* ReplayToOutputs(const CliOptions& options, LocalClock& clock, SentenceSink& sink,
                            const StepForms& forms);
