#include "assembly/PassPoints.h"

#include <filesystem>

#include "assembly/TappedSource.h"
#include "assembly/TrackSource.h"
#include "platform/Exceptions.h"
#include "track/DayNumber.h"
#include "track/ResampledSource.h"
#include "track/SpeedTimedSource.h"
#include "track/ThreadedSource.h"
#include "trackfile/CountPoints.h"

TrackFormat PassPoints::Format() {
  if (!format_) format_ = FormatOfFile(choice_.trackFile, choice_.read.format);
  return *format_;
}

std::unique_ptr<PointSource> PassPoints::Open(EpochOutput* tap, int64_t* breaks, bool readAhead) {
  const PointsChoice& moved = choice_.points;
  ReadChoice read = choice_.read;
  // A path driven at a speed has its times from the speed: the file's are not read.
  read.timesIgnored = moved.groundSpeedKnots.has_value();
  std::unique_ptr<PointSource> points =
      OpenTrackSource(choice_.trackFile, Format(), read, clock_, stopRequested_);
  if (readAhead) points = std::make_unique<ThreadedSource>(std::move(points));
  if (tap) points = std::make_unique<TappedSource>(std::move(points), *tap, tapped_);
  if (!startTime_) {
    // The moment the run starts, once for every pass: where a path driven at a speed begins (a
    // run that drives none never uses it).
    UtcClock& clock = choice_.utcClock ? *choice_.utcClock : SystemUtcClock();
    startTime_ = moved.startTime.value_or(DayNumber(clock.Now()));
  }
  if (moved.groundSpeedKnots) {
    points =
        std::make_unique<SpeedTimedSource>(std::move(points), *moved.groundSpeedKnots, *startTime_);
  } else if (Format() != TrackFormat::Plt) {
    // The track format has its own rule for missing stamps, the clock's; the others say.
    points =
        GuardMissingTimes(std::move(points), choice_.trackFile, choice_.read, *startTime_, clock_);
  }
  if (moved.rateHz) {
    points = std::make_unique<ResampledSource>(std::move(points), *moved.rateHz, breaks);
  }
  return points;
}

std::optional<int64_t> CountPassPoints(const RunChoice& choice, LocalClock& clock,
                                       const std::function<bool()>& stopRequested) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(choice.trackFile), ec)) {
    return std::nullopt;
  }
  try {
    // The track format's points are its lines that hold one, counted without reading a number.
    if (FormatOfFile(choice.trackFile, choice.read.format) == TrackFormat::Plt &&
        !choice.points.rateHz) {
      return CountTrackPoints(choice.trackFile);
    }
    PassPoints passes(choice, clock, stopRequested);
    const std::unique_ptr<PointSource> points = passes.Open();
    SourcePoint point;
    int64_t count = 0;
    int64_t reads = 0;
    while (!points->AtEnd()) {
      if (points->Next(point) == SourceRead::Point) ++count;
      if ((++reads & 1023) == 0 && stopRequested()) return std::nullopt;
    }
    return count;
  } catch (const Exception&) {
    return std::nullopt;
  }
}
