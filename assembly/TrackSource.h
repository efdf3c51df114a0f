#pragma once
// The points of a track file in whatever format it is written: the format told from its first
// bytes (or named), the reader for it, and what is done with points that have no time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "formats/FormatDetect.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "track/PointSource.h"

// How a track file is read; the defaults read a track file as it always was. What its format's
// reader is told is FormatReading's part.
struct ReadChoice : FormatReading {
  std::optional<TrackFormat> format;  // none: told from the file's first bytes
  // A point without a time stamp (a route, a line drawn on a map) ends the run with
  // UntimedPoint, unless the clock is to stand in for it as for the track format's.
  bool clockForMissingTimes = false;
  // Or they are driven at this speed (knots) from the run's start, as routes are: the window's
  // "Drive routes at N kn".
  std::optional<double> routeSpeedKnots;
};

// Raised at the first point that has no time stamp when the clock may not stand in for it: such
// a file wants a ground speed to be driven at, a log whose fixes have times of day alone
// (`undatedKinds`: "GGA, GLL") a date. The host words what to do.
class UntimedPoint : public Exception {
 public:
  explicit UntimedPoint(const std::string& file, const std::string& undatedKinds = {})
      : Exception(file + (undatedKinds.empty()
                              ? ": a point has no time stamp"
                              : ": the log's fixes have no date (" + undatedKinds + ")")),
        file_(file),
        undated_(!undatedKinds.empty()) {}
  const std::string& File() const { return file_; }
  // Whether a date would time the points: they have their times of day.
  bool WantsDate() const { return undated_; }

 private:
  std::string file_;
  bool undated_;
};

// The format of the file at `path` ("-": standard input): `named` if given, else told from its
// first kFormatHeadBytes bytes and its name (DetectFormat). An input that can be read only once
// (a pipe, a FIFO, a device) is read up to that many bytes, or to its end, and they are put back
// for its reader (ReadOnlyFile::PutBack); a document its reader reads twice (GPX, KML) is
// copied to a temporary file that is read instead (ReadOnlyFile::ReadInstead). Raises EInOutError
// when the file cannot be opened or read, and Exception naming the file when it is in no format
// that is read.
TrackFormat FormatOfFile(const std::string& path, std::optional<TrackFormat> named = std::nullopt);

// Opens the file by its format's row (the track file, which has none here, by its reader in
// trackfile/); `clock` stands in for the track format's missing stamps,
// `stopRequested` ends an endless input. Raises EInOutError when it cannot be opened and
// Exception for a file its format's reader refuses.
std::unique_ptr<PointSource> OpenTrackSource(const std::string& path, TrackFormat format,
                                             const ReadChoice& read, LocalClock& clock,
                                             std::function<bool()> stopRequested);

// The points of `inner`, a point without a time stamp driven at `read`'s route speed from
// `start` (a UTC day number), or with the clock standing in for its stamp (as for the track
// format's), or UntimedPoint raised for it.
std::unique_ptr<PointSource> GuardMissingTimes(std::unique_ptr<PointSource> inner,
                                               const std::string& file, const ReadChoice& read,
                                               DayNumberTime start, LocalClock& clock);
