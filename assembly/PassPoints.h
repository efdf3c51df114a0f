#pragma once
// The points of each pass of a run, as its choice asks: the file's in its format (told once for
// every pass), told to the outputs that draw the track when asked, then driven at a ground speed or
// guarded for missing times, and resampled. And how many of them a pass gives, for a progress line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "assembly/RunChoice.h"
#include "platform/Clock.h"
#include "run/Epoch.h"
#include "track/PointSource.h"

class PassPoints {
 public:
  // The choice must outlive this; `stopRequested` ends an endless input.
  PassPoints(const RunChoice& choice, LocalClock& clock, std::function<bool()> stopRequested)
      : choice_(choice), clock_(clock), stopRequested_(std::move(stopRequested)) {}

  // A pass's points; the first call settles the moment a path driven at a speed starts.
  // `breaks`, when given, counts the breaks in the recording that --rate adds nothing across.
  // `tap`, when given, is told the points as the file gives them (EpochOutput::PointRead), on
  // the thread that takes the pass's points. `readAhead`: the file is read and parsed ahead on
  // a thread of its own (ThreadedSource), beneath the tap.
  std::unique_ptr<PointSource> Open(EpochOutput* tap = nullptr, int64_t* breaks = nullptr,
                                    bool readAhead = false);
  // The file's format, told once for every pass.
  TrackFormat Format();

 private:
  const RunChoice& choice_;
  LocalClock& clock_;
  std::function<bool()> stopRequested_;
  std::optional<TrackFormat> format_;
  std::optional<DayNumberTime> startTime_;
  int64_t tapped_ = 0;  // the points the tap was told
};

// How many points one pass of the choice reads, the source's own count (a window of time or a
// start point leaves them in it: the run counts the points it passes over too), counted by
// reading the file through once; none for an input that can be read only
// once (not a regular file) or that cannot be read to its end (its fault comes in its turn).
std::optional<int64_t> CountPassPoints(const RunChoice& choice, LocalClock& clock,
                                       const std::function<bool()>& stopRequested);
