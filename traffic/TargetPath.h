#pragma once
// Where a vessel of another track is at any moment of its own time: on the great circle between
// the two recorded points around the moment, at that leg's speed, heading along the circle. The
// track is read as the moments advance, two points held, so a long track costs no memory and
// many of them cost little.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/TimeZone.h"
#include "track/PointSource.h"

struct TargetState {
  double latitude = 0;   // decimal degrees, north positive
  double longitude = 0;  // decimal degrees, -180 to 180
  double speedKnots = 0;
  double courseDegrees = 0;  // 0 up to 360; a vessel standing still keeps the course it had
};

class TargetPath {
 public:
  // A leg longer than this is a break in the recording: the vessel is off the air across it.
  static constexpr double kLongestLegSeconds = 3600;

  using Opener = std::function<std::unique_ptr<PointSource>()>;
  // `zone`: the zone of the track's local times (none: they are UTC).
  TargetPath(Opener open, const TimeZoneRule* zone);

  // The UTC day number of the first timed point, and of the last one read so far; none for a
  // track without one.
  std::optional<DayNumberTime> First();

  // The vessel at `utc` (a UTC day number): none before its first point, across a break and
  // after its last point. Moments must not go back, unless after Restart.
  std::optional<TargetState> At(DayNumberTime utc);

  // Whether the track has ended before `utc`: nothing more will be on the air.
  bool EndedBefore(DayNumberTime utc);

  // The name the file gives the track, once its first point was read; empty when none.
  std::string TrackName() const { return source_ ? source_->TrackName() : std::string(); }

  // Reads the track anew from its first point.
  void Restart();

 private:
  struct Timed {
    TrackPoint point;
    DayNumberTime utc = 0;
  };
  // The next timed point into `to_` (the one before into `from_`); false at the end.
  bool Advance();
  void Open();

  Opener open_;
  const TimeZoneRule* zone_;
  std::unique_ptr<PointSource> source_;
  SourcePoint read_;
  std::optional<Timed> from_, to_;
  bool ended_ = false;
  double lastCourse_ = 0;
};
