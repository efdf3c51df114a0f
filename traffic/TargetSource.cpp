#include "traffic/TargetSource.h"

#include "assembly/TrackSource.h"
#include "track/SpeedTimedSource.h"

std::unique_ptr<PointSource> OpenTargetPoints(const TargetChoice& target, LocalClock& clock,
                                              DayNumberTime startUtc,
                                              std::function<bool()> stopRequested) {
  ReadChoice read;
  read.track = target.track;
  read.timesIgnored = target.groundSpeedKnots.has_value();
  std::unique_ptr<PointSource> points = OpenTrackSource(target.file, FormatOfFile(target.file),
                                                        read, clock, std::move(stopRequested));
  if (target.groundSpeedKnots) {
    points =
        std::make_unique<SpeedTimedSource>(std::move(points), *target.groundSpeedKnots, startUtc);
  }
  return points;
}
