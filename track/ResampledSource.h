#pragma once
// Smooth motion between sparse points: a fix every 1/HZ seconds of the track's time, on the great
// circle between the recorded points, which stay fixes of their own exactly as read. A leg
// longer than kLongestLegSeconds is a break in the recording (the receiver was off, or two
// recordings were joined): nothing is made up across it.
#include <cstdint>
#include <memory>

#include "track/SourceOver.h"

class ResampledSource : public SourceOver {
 public:
  static constexpr double kLongestLegSeconds = 3600;

  // `hz`: fixes per second of track time, above 0. `breaks`, when given, counts the breaks
  // passed.
  ResampledSource(std::unique_ptr<PointSource> inner, double hz, int64_t* breaks = nullptr);

  bool AtEnd() override;
  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;

 private:
  // Whether the leg is longer than a recording goes on without a fix.
  static bool IsBreak(const SourcePoint& from, const TrackPoint& to);
  // How many fixes lie strictly between two recorded points; 0 without usable times.
  int64_t FixesBetween(const SourcePoint& from, const TrackPoint& to) const;
  // Fix k (1 to FixesBetween) of the leg from `from` to `to`: position on the great circle, time
  // and altitude in proportion, the leg's speed and the great circle's course at the fix.
  SourcePoint Fix(const SourcePoint& from, const TrackPoint& to, int64_t k) const;

  double stepDays_;
  int64_t* breaks_;
  bool haveFrom_ = false;
  SourcePoint from_;  // the recorded point the current leg starts at
  bool haveTo_ = false;
  SourcePoint to_;       // the recorded point it ends at, sent after the fixes between
  int64_t next_ = 0;     // the next fix of the leg to send
  int64_t between_ = 0;  // how many fixes the leg has between its ends
};
