#pragma once
// The one replay loop, shared by the window and trailcast-cli: the points of a source, each
// point's epoch to the outputs, paced, held while paused, ended when asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "nmea/PointCycle.h"
#include "run/Epoch.h"
#include "run/Pacing.h"
#include "run/ReplayHost.h"
#include "run/RunSteering.h"
#include "run/RunTimer.h"
#include "run/Traffic.h"
#include "track/PointSource.h"

// Where a point lies against a replay's window of time.
enum class InWindow { Before, Inside, After };

// What a replay covers beyond the plain one: where it starts and how often it goes round.
struct ReplayPlan {
  int64_t fromPoint = 1;  // the first point whose sentences are sent; the one before it is read
  int passes = 1;         // 0: over and over until stopped
  // Where each point read lies in the replay's window of time: the points before it are passed
  // over as those before `fromPoint` are, the first point after it ends the pass. None: every
  // point is inside.
  std::function<InWindow(const SourcePoint&)> window = {};
};

struct RunParts {
  RunControl& control;
  RunTimer& timer;
  Pacing& pacing;
  EpochOutput& output;
  ReplayPlan plan = {};
  CycleForms forms = {};            // the sentence forms and the fix the outputs take
  RunSteering* steering = nullptr;  // none: no jumps, the pace as chosen
  // Asked once for each cycle: true leaves it unsent, its waits kept as if it had gone out (a
  // receiver's dropped cycles). None: every cycle is sent.
  std::function<bool()> dropsCycle = {};
  // The other vessels, told after each epoch; none: the replayed vessel alone.
  EpochTraffic* traffic = nullptr;
};

// How a run ends: every pass done, stopped by the user, or left to a newer run that started
// inside one of its waits (which then owns the outputs and the map's mode).
enum class RunEnd { Finished, Cancelled, Superseded };

struct RunSummary {
  RunEnd end = RunEnd::Finished;
  int64_t pointsInTrack = 0;  // points of the source, counted in the first pass
  int64_t pointsSent = 0;     // of them, the points sent in the first pass
  int64_t skipped = 0;        // records left out as broken in the first pass
  std::string skippedWhy;     // why, in the source's words
};

// Opens the points for one pass; asked anew for each pass of a loop.
using SourceOpener = std::function<std::unique_ptr<PointSource>()>;

// Replays every point of the source, as often as the plan says. Before each record it holds
// while paused and ends when a stop was asked for; a stop asked during the recorded pace's wait
// for a point ends the run before that point. The source is closed whatever happens; its errors
// are left to the caller.
// A jump the steering asks for moves from the point sent last by that much track time, within
// the pass: forward it passes over the points before the target as a later start point would;
// back it opens the pass anew and reads up to the target. It lands on the first point at or
// after the target, on the pass's first point (from the plan's start) when the target is before
// it, and on the pass's last point when none is at or after it. The point it lands on goes out
// at once, also while paused, and the pacing starts afresh from it.
RunSummary ReplayPoints(const SourceOpener& open, RunParts& parts);
