#pragma once
// A path driven at a steady speed: every point's time stamp is when a vehicle at that speed
// would reach it, from a start time on; what the file says of times is not used. For routes and
// lines that have no times. A schedule that runs past the years NMEA 0183 writes (RMC's
// two-digit year, 2000 to 2099) raises PastNmeaYears at the first point beyond them.
#include <cstdint>
#include <memory>

#include "platform/Exceptions.h"

#include "track/SourceOver.h"

// When a vehicle at `knots` that left `from` at `leftAt` reaches `to` along the great circle.
DayNumberTime ReachedAtSpeed(const TrackPoint& from, DayNumberTime leftAt, const TrackPoint& to,
                             double knots);

// The first moment NMEA 0183 writes, 1 January 2000, and the first it cannot, 1 January 2100.
inline constexpr DayNumberTime kStartOfNmeaYears = 36526;
inline constexpr DayNumberTime kEndOfNmeaYears = 73051;

class PastNmeaYears : public Exception {
 public:
  explicit PastNmeaYears(int64_t point)
      : Exception("point " + std::to_string(point) +
                  " of the path is reached after 2099, the last year NMEA 0183 writes") {}
};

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
  int64_t points_ = 0;  // given so far
  bool havePrevious_ = false;
  TrackPoint previous_;  // as sent, its time included
};
