#pragma once
// The lines of a track file as a replay reads them, one after the other, with a look ahead to the
// next line that holds a point: the first point of the standard form needs its first leg. What
// was read ahead is handed out again in its turn, so every line still comes once, in order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "trackfile/TrackLineReader.h"

class TrackLines {
 public:
  // `stopRequested` is asked now and then while looking ahead over many lines without a point,
  // and before each block of the file is read; when it answers true the look ahead gives up and
  // finds nothing, and the data ends.
  explicit TrackLines(std::function<bool()> stopRequested = {})
      : stopRequested_(std::move(stopRequested)) {
    reader_.StopWhen(stopRequested_);
  }

  // As TrackLineReader's.
  void Open(const std::string& path) { reader_.Open(path); }
  void Close() { reader_.Close(); }
  bool AtEnd();
  void ReadLine(std::string& line);

  // The next line that holds a point, read ahead; nothing when the track has none. The line
  // stays valid until the next call.
  std::optional<std::string_view> NextPointLine();

 private:
  std::function<bool()> stopRequested_;
  TrackLineReader reader_;
  // Read ahead and not yet handed out: lines without a point (only their number: such a line
  // does nothing but take its turn), then the line with the next point, if one was found.
  int64_t linesWithoutPoint_ = 0;
  std::optional<std::string> pointLine_;
};
