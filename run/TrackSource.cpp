#include "run/TrackSource.h"

#include <filesystem>
#include <fstream>

#include "formats/CsvSource.h"
#include "formats/GeoJsonSource.h"
#include "formats/GpxSource.h"
#include "formats/KmlSource.h"
#include "formats/NmeaLogSource.h"
#include "track/DayNumber.h"
#include "track/SourceOver.h"
#include "track/SpeedTimedSource.h"
#include "trackfile/TrackFileSource.h"

namespace {

class MissingTimes : public SourceOver {
 public:
  MissingTimes(std::unique_ptr<PointSource> inner, std::string file, const ReadChoice& read,
               DayNumberTime start, LocalClock& clock)
      : SourceOver(std::move(inner)),
        file_(std::move(file)),
        clockStandsIn_(read.clockForMissingTimes),
        routeSpeed_(read.routeSpeedKnots),
        reached_(start),
        clock_(clock) {}

  SourceRead Next(SourcePoint& point) override {
    const SourceRead read = inner_->Next(point);
    if (read != SourceRead::Point) return read;
    if (point.point.time != kMissingField) {
      previous_.reset();
    } else if (routeSpeed_) {
      point.point.time = ReachedAt(point.point);
      point.utcTime = true;
      previous_ = point.point;
      reached_ = point.point.time;
    } else if (clockStandsIn_) {
      point.point.time = DayNumber(clock_.Now());
      point.timeFromClock = point.wholeTimeFromClock = true;
      point.utcTime = false;
    } else {
      throw UntimedPoint(file_, inner_->UndatedKinds());
    }
    return read;
  }
  std::optional<TrackPoint> PointAhead() override {
    std::optional<TrackPoint> ahead = inner_->PointAhead();
    if (ahead && ahead->time == kMissingField) {
      ahead->time = routeSpeed_ ? ReachedAt(*ahead) : DayNumber(clock_.Now());
    }
    return ahead;
  }

 private:
  // When a point without a time is reached at the route speed, from the one before it.
  DayNumberTime ReachedAt(const TrackPoint& point) const {
    // With no previous point there is no distance to drive: a start of 45000.5 gives the first
    // point 45000.5.
    return previous_ ? ReachedAtSpeed(*previous_, reached_, point, *routeSpeed_) : reached_;
  }

  std::string file_;
  bool clockStandsIn_;
  std::optional<double> routeSpeed_;
  std::optional<TrackPoint> previous_;  // the last point driven at the route speed
  DayNumberTime reached_;               // and when it was reached (the start before the first)
  LocalClock& clock_;
};

}  // namespace

TrackFormat FormatOfFile(const std::string& path, std::optional<TrackFormat> named) {
  if (named) return *named;
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be examined, such as a missing
  // file, also answers Plt.
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), error)) {
    return TrackFormat::Plt;
  }
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  std::string head(kFormatHeadBytes, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Cut to the bytes really read, so the zero padding of a short file is not examined: a 10-byte
  // file leaves a 10-byte head.
  head.resize(static_cast<size_t>(file.gcount()));
  return DetectFormat(head);
}

bool FormatTimesAreUtc(TrackFormat format) {
  return format == TrackFormat::Gpx || format == TrackFormat::Kml ||
         format == TrackFormat::GeoJson || format == TrackFormat::Nmea;
}

std::unique_ptr<PointSource> OpenTrackSource(const std::string& path, TrackFormat format,
                                             const ReadChoice& read, LocalClock& clock,
                                             std::function<bool()> stopRequested) {
  switch (format) {
    case TrackFormat::Nmea:
      return std::make_unique<NmeaLogSource>(path, std::move(stopRequested), read.logDate);
    case TrackFormat::Csv:
      return std::make_unique<CsvSource>(path, std::move(stopRequested), !read.timesIgnored);
    case TrackFormat::GeoJson:
      return std::make_unique<GeoJsonSource>(path);
    case TrackFormat::Gpx:
      return std::make_unique<GpxSource>(path, GpxPick{read.track, read.route});
    case TrackFormat::Kml:
      return std::make_unique<KmlSource>(path, read.track);
    case TrackFormat::Plt:
      break;
  }
  return std::make_unique<TrackFileSource>(path, clock, std::move(stopRequested));
}

std::unique_ptr<PointSource> GuardMissingTimes(std::unique_ptr<PointSource> inner,
                                               const std::string& file, const ReadChoice& read,
                                               DayNumberTime start, LocalClock& clock) {
  return std::make_unique<MissingTimes>(std::move(inner), file, read, start, clock);
}
