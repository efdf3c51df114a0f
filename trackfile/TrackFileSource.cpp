#include "trackfile/TrackFileSource.h"

#include "platform/Exceptions.h"
#include "trackfile/TrackPointLine.h"

TrackFileSource::TrackFileSource(const std::string& path, LocalClock& clock,
                                 std::function<bool()> stopRequested)
    : clock_(clock), lines_(std::move(stopRequested)) {
  lines_.Open(path);
  for (int i = 0; i < kTrackHeaderLines; ++i) {
    lines_.ReadLine(line_);
    // The header is passed over; a line naming the track gives a name to those who want one.
    if (name_.empty() && line_.rfind("Name:", 0) == 0) {
      const size_t begin = line_.find_first_not_of(' ', 5);
      const size_t end = line_.find_last_not_of(" \r");
      if (begin != std::string::npos && end >= begin) name_ = line_.substr(begin, end - begin + 1);
    }
  }
}

SourceRead TrackFileSource::Next(SourcePoint& point) {
  if (lines_.AtEnd()) return SourceRead::End;
  lines_.ReadLine(line_);
  return ReadTrackPoint(line_, clock_, point) ? SourceRead::Point : SourceRead::NoPoint;
}

std::optional<TrackPoint> TrackFileSource::PointAhead() {
  const std::optional<std::string_view> line = lines_.NextPointLine();
  if (!line) return std::nullopt;
  // A broken time stamp means no point ahead here; Next parses the line again and lets it raise.
  try {
    SourcePoint next;
    if (!ReadTrackPoint(*line, clock_, next)) return std::nullopt;
    return next.point;
  } catch (const Exception&) {
    return std::nullopt;
  }
}
