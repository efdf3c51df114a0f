/*
 * Turns the lines of a track file into points, one line for each Next, while PointAhead parses a
 * later line that Next still delivers in its turn.
 */
#include "trackfile/TrackFileSource.h"

#include "platform/Exceptions.h"
#include "trackfile/TrackPointLine.h"

TrackFileSource::TrackFileSource(const std::string& path, LocalClock& clock,
                                 std::function<bool()> stopRequested)
    : clock_(clock), lines_(std::move(stopRequested)) {
  lines_.Open(path);
  // A file shorter than its header just gives empty lines here.
  for (int i = 0; i < kTrackHeaderLines; ++i) lines_.ReadLine(line_);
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
