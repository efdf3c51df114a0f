#include "assembly/TrackSource.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "track/DayNumber.h"
#include "track/SourceOver.h"
#include "track/SpeedTimedSource.h"
#include "trackfile/TrackFileSource.h"
#include "trackfile/TrackPointLine.h"

namespace {

static_assert(kTrackFileHeaderLines == kTrackHeaderLines,
              "the track file is told by the header its reader passes over");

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
    return previous_ ? ReachedAtSpeed(*previous_, reached_, point, *routeSpeed_) : reached_;
  }

  std::string file_;
  bool clockStandsIn_;
  std::optional<double> routeSpeed_;
  std::optional<TrackPoint> previous_;  // the last point driven at the route speed
  DayNumberTime reached_;               // and when it was reached (the start before the first)
  LocalClock& clock_;
};

// The temporary copies of inputs that can be read only once, removed when the program ends.
class InputCopies {
 public:
  ~InputCopies() {
    std::error_code ignored;
    for (const std::filesystem::path& copy : copies_) std::filesystem::remove(copy, ignored);
  }
  std::filesystem::path Add() {
    const std::lock_guard<std::mutex> hold(lock_);
    std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                 ("trailcast-input-" + std::to_string(std::random_device()()) +
                                  "-" + std::to_string(copies_.size()) + ".tmp");
    copies_.push_back(copy);
    return copy;
  }

 private:
  std::mutex lock_;
  std::vector<std::filesystem::path> copies_;
};

// A GPX or KML document is read twice at once (whether a GPX file holds a track point decides
// between its tracks and its routes; a gx:Track's times are read beside its positions): from a
// pipe it is copied to a temporary file, `head` first, and read from there.
std::string CopiedInput(ReadOnlyFile& input, const std::string& head) {
  static InputCopies copies;
  const std::filesystem::path copy = copies.Add();
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  std::vector<char> block(64 * 1024);
  while (const size_t n = input.Read(block.data(), block.size())) {
    out.write(block.data(), static_cast<std::streamsize>(n));
  }
  out.close();
  if (!out) throw Exception(copy.string() + ": the input could not be copied here");
  input.Close();
  return copy.string();
}

std::string NotATrackFileMessage(const std::string& file) {
  return file + ": not a track file Trailcast reads (" + FormatsRefusedIn() +
         "); --format names one";
}

}  // namespace

TrackFormat FormatOfFile(const std::string& path, std::optional<TrackFormat> named) {
  if (named) return *named;
  // A pipe told before (the window's earlier run of it) is read anew.
  ReadOnlyFile::OpenAsItself(path);
  std::error_code error;
  const bool regular =
      path != "-" && std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
  ReadOnlyFile file(path);
  // A pipe hands out what its writer has written so far: it is read on up to the head's size,
  // so that it is told as the same bytes in a file would be.
  std::string head(kFormatHeadBytes, '\0');
  size_t got = 0;
  while (got < head.size()) {
    size_t n = 0;
    try {
      n = file.Read(head.data() + got, head.size() - got);
    } catch (const EInOutError&) {
      // A pipe whose writer went away after its first bytes: they are told, and the reader
      // meets the failure in its turn, after the points before it.
      if (got == 0) throw;
    }
    if (n == 0) break;
    got += n;
  }
  head.resize(got);
  const std::optional<TrackFormat> format = DetectFormat(head, path);
  if (!format) {
    // Nothing at all is said as such: no format would find a point in it.
    throw Exception(got == 0 ? path + (regular ? ": the file is empty" : ": the input is empty")
                             : NotATrackFileMessage(path));
  }
  if (regular) {
    file.Close();
  } else if (InputFormatOf(*format).readTwice) {
    ReadOnlyFile::ReadInstead(path, CopiedInput(file, head));
  } else {
    ReadOnlyFile::PutBack(path, std::move(file), std::move(head));
  }
  return *format;
}

std::unique_ptr<PointSource> OpenTrackSource(const std::string& path, TrackFormat format,
                                             const ReadChoice& read, LocalClock& clock,
                                             std::function<bool()> stopRequested) {
  if (const FormatOpener open = InputFormatOf(format).open) {
    return open(path, read, std::move(stopRequested));
  }
  return std::make_unique<TrackFileSource>(path, clock, std::move(stopRequested));
}

std::unique_ptr<PointSource> GuardMissingTimes(std::unique_ptr<PointSource> inner,
                                               const std::string& file, const ReadChoice& read,
                                               DayNumberTime start, LocalClock& clock) {
  return std::make_unique<MissingTimes>(std::move(inner), file, read, start, clock);
}
