#pragma once
// What a run is to do, as a host chooses it: the track, the pace, the plan and the outputs. The
// window, trailcast-cli and --to-map only fill this in; AssembledRun makes the run of it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assembly/TrackSource.h"
#include "nmea/PointCycle.h"
#include "nmea/ReceiverChoice.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "run/Epoch.h"
#include "run/Pacing.h"
#include "run/ReplayEngine.h"
#include "run/RunSteering.h"
#include "run/Traffic.h"
#include "track/OutageSource.h"
#include "track/TrackMark.h"
#include "track/TrackPoint.h"

// How the points are moved before they are sent; nothing of it by default.
struct PointsChoice {
  // Drive the path at this speed (knots), each point reached when the speed says; the times are
  // then UTC, from `startTime` (a UTC day number) or the moment the run starts.
  std::optional<double> groundSpeedKnots;
  std::optional<DayNumberTime> startTime;
  // A fix every 1/rateHz seconds of the track's time, on the great circle between the points.
  std::optional<double> rateHz;
};

// The seed of the faults when none is chosen: a replay with faults repeats exactly.
inline constexpr uint64_t kDefaultFaultSeed = 1;

// The faults of a receiver, on demand; none by default, and the track itself is never changed.
struct FaultsChoice {
  uint64_t seed = kDefaultFaultSeed;
  // The position error's standard deviation per horizontal axis, metres (NoisySource).
  std::optional<double> noiseMetres;
  // Spans of the track's time without a fix (OutageSource).
  std::vector<OutageSpan> outages;
  // The share of cycles not sent at all, 0 to 1.
  double dropout = 0;
};

// The span of the track's time a replay sends: the points before `startAt` are passed over as
// those before the plan's first point are, the replay ends after the last point at or before
// `stopAt`.
struct TimeWindowChoice {
  std::optional<TrackMark> startAt, stopAt;
};

struct RunChoice {
  std::string trackFile;
  ReadChoice read;  // its format, and what a point without a time means
  PointsChoice points;
  PaceKind pace = PaceKind::FixedDelay;
  // The fixed delay after each line in milliseconds, asked anew for every line so a change
  // takes effect at the next one; at the recorded pace what a point whose time stamp cannot be
  // trusted waits instead.
  std::function<int32_t()> delayMs;
  RecordedPace recorded;  // with PaceKind::Recorded
  ReplayPlan plan;
  // Where every epoch goes; each takes the forms it declares, the fix if it wants it, the
  // track's points as read if it draws them.
  std::vector<EpochOutput*> outputs;
  // The other vessels around the one replayed, told after each of its epochs (their fixes are
  // then built); none: the replayed one alone.
  EpochTraffic* traffic = nullptr;

  // For the standard form: the zone the track's local times were recorded in, and the UTC clock
  // for the stamps the clock stands in for.
  const TimeZoneRule* zone = nullptr;
  UtcClock* utcClock = nullptr;
  // Counts the points left out of the standard form as too long; none: not counted.
  int64_t* tooLong = nullptr;
  // Counts the points the standard form sent with a date or time it cannot carry; none: not
  // counted.
  UncarriedTimes* uncarried = nullptr;
  // Told how many records of the file were left out as broken, at the end; none: not told.
  int64_t* skipped = nullptr;
  // Counts the breaks in the recording (ResampledSource) that a rate added no fixes across, in
  // the first pass; none: not counted.
  int64_t* breaks = nullptr;
  // And why, in the words of the file's format.
  std::string* skippedWhy = nullptr;
  // Sends a log's recorded sentences exactly as they were received, in place of both forms.
  bool passThrough = false;

  // Jumps and a faster or slower pace asked for while the run goes; none: the pace as chosen.
  RunSteering* steering = nullptr;
  // The standard form's sentences, talker and elevation mask: GGA and RMC by GP unless chosen.
  ReceiverChoice receiver;
  FaultsChoice faults;
  TimeWindowChoice window;
};
