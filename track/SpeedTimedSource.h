#pragma once
// A path driven at a steady speed: every point's time stamp is when a vehicle at that speed
// would reach it, from a start time on; what the file says of times is not used. For routes and
// lines that have no times.
#include <memory>

#include "track/SourceOver.h"

// When a vehicle at `knots` that left `from` at `leftAt` reaches `to` along the great circle.
DayNumberTime ReachedAtSpeed(const TrackPoint& from, DayNumberTime leftAt, const TrackPoint& to,
                             double knots);

class SpeedTimedSource : public SourceOver {
 public:
  // `knots` above 0; `start` the first point's time.
  SpeedTimedSource(std::unique_ptr<PointSource> inner, double knots, DayNumberTime start);

  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;

 private:
  // When the point is reached coming from the previous one.
  DayNumberTime ReachedAt(const TrackPoint& point) const;

  double knots_;
  bool havePrevious_ = false;
  TrackPoint previous_;  // as sent, its time included
};
