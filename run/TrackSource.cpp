#include "run/TrackSource.h"

#include <filesystem>
#include <fstream>

#include "formats/CsvSource.h"
#include "formats/GeoJsonSource.h"
#include "formats/NmeaLogSource.h"
#include "track/DayNumber.h"
#include "trackfile/TrackFileSource.h"

namespace {

class MissingTimes : public PointSource {
 public:
  MissingTimes(std::unique_ptr<PointSource> inner, std::string file, bool clockStandsIn,
               LocalClock& clock)
      : inner_(std::move(inner)),
        file_(std::move(file)),
        clockStandsIn_(clockStandsIn),
        clock_(clock) {}

  bool AtEnd() override { return inner_->AtEnd(); }
  SourceRead Next(SourcePoint& point) override {
    const SourceRead read = inner_->Next(point);
    if (read == SourceRead::Point && point.point.time == kMissingField) {
      if (!clockStandsIn_) throw UntimedPoint(file_);
      point.point.time = DayNumber(clock_.Now());
      point.timeFromClock = point.wholeTimeFromClock = true;
      point.utcTime = false;
    }
    return read;
  }
  std::optional<TrackPoint> PointAhead() override {
    std::optional<TrackPoint> ahead = inner_->PointAhead();
    if (ahead && ahead->time == kMissingField) ahead->time = DayNumber(clock_.Now());
    return ahead;
  }
  int64_t Skipped() const override { return inner_->Skipped(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<PointSource> inner_;
  std::string file_;
  bool clockStandsIn_;
  LocalClock& clock_;
};

}  // namespace

TrackFormat FormatOfFile(const std::string& path, std::optional<TrackFormat> named) {
  if (named) return *named;
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), error)) {
    return TrackFormat::Plt;
  }
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  std::string head(kFormatHeadBytes, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(file.gcount()));
  return DetectFormat(head);
}

bool FormatTimesAreUtc(TrackFormat format) {
  return format == TrackFormat::Gpx || format == TrackFormat::Kml ||
         format == TrackFormat::GeoJson || format == TrackFormat::Nmea;
}

std::unique_ptr<PointSource> OpenTrackSource(const std::string& path, TrackFormat format,
                                             LocalClock& clock,
                                             std::function<bool()> stopRequested) {
  switch (format) {
    case TrackFormat::Nmea:
      return std::make_unique<NmeaLogSource>(path, std::move(stopRequested));
    case TrackFormat::Csv:
      return std::make_unique<CsvSource>(path, std::move(stopRequested));
    case TrackFormat::GeoJson:
      return std::make_unique<GeoJsonSource>(path);
    case TrackFormat::Gpx:
    case TrackFormat::Kml:
    case TrackFormat::Plt:
      break;
  }
  return std::make_unique<TrackFileSource>(path, clock, std::move(stopRequested));
}

std::unique_ptr<PointSource> GuardMissingTimes(std::unique_ptr<PointSource> inner,
                                               const std::string& file, bool clockStandsIn,
                                               LocalClock& clock) {
  return std::make_unique<MissingTimes>(std::move(inner), file, clockStandsIn, clock);
}
