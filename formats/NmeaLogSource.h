#pragma once
// A log of NMEA 0183 sentences, as receivers and gpsd write them, as a source of points: one
// point per epoch.
//
// An epoch is the run of lines that share one time of fix: a sentence with a time of fix (RMC,
// GGA, GLL, GNS, ZDA, from any talker) other than the epoch's begins the next epoch, and every
// other line (AIS, depth, wind, satellites, anything) belongs to the epoch it comes in. Lines
// before the first time of fix belong to the first epoch. The position comes from the first
// valid RMC, GGA, GLL or GNS of the epoch (status A, quality above 0, a mode other than N), the
// altitude from GGA or GNS (metres, given in feet), speed and course from RMC, else from VTG.
// An epoch without a valid position is a record without a point (a void fix is never a point),
// yet it still carries its lines.
//
// Dates come from RMC and ZDA. An epoch without one takes the date of the epoch before it, the
// next day when its time of day is more than 12 hours before that epoch's. Epochs before the
// first date are held until a date comes and then take it, the day before across midnight; when
// none has come within kMaxHeldBytes of lines, or before the end, they have no time
// (kMissingField, and HasTimes answers false).
//
// A line with a wrong checksum, a line that is not a sentence, a cut line and a position
// sentence with a broken field are skipped: never a point, never among the epoch's lines, only
// counted. Blank lines and lines of comment ("#", as gpsfake logs have) are passed over.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/TextLines.h"
#include "track/PointSource.h"

class NmeaLogSource : public PointSource {
 public:
  // Opens the log; raises EInOutError when it cannot be opened. `stopRequested` ends the data
  // early, as for the track file.
  explicit NmeaLogSource(const std::string& path, std::function<bool()> stopRequested = {});

  bool AtEnd() override;
  // A point for an epoch with a valid position, NoPoint for one without; either way
  // `recordedSentences` holds the epoch's lines exactly as read, without their line ends, and
  // speedKnots/courseDegrees what the epoch recorded.
  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;
  void Close() override { lines_.Close(); }

  // Lines skipped so far (wrong checksum, broken field, not a sentence, cut).
  int64_t SkippedLines() const { return skippedLines_; }
  int64_t Skipped() const override { return SkippedLines(); }
  std::string SkippedWhy() const override {
    return "a wrong checksum, a broken field or no position";
  }
  // False once a point without a time was handed out.
  bool HasTimes() const { return hasTimes_; }

  // Lines of epochs held while looking for the first date or the next point, at most.
  static constexpr size_t kMaxHeldBytes = 1024 * 1024;

 private:
  struct Epoch {
    std::optional<int32_t> millisecond;  // the time of fix
    std::optional<int32_t> date;         // a day number, read or inferred
    bool hasPosition = false;
    double latitude = 0, longitude = 0;
    double altitude = kMissingField;
    std::optional<double> speedKnots, courseDegrees;
    std::vector<std::string> lines;  // kept with their buffers from epoch to epoch
    size_t lineCount = 0;
    size_t bytes = 0;
  };

  // Reads lines until an epoch is complete and appends it to pending_; false at the end of the
  // data, once the last epoch was appended.
  bool ReadEpoch();
  // Takes one line into the open epoch, or begins the next.
  void TakeLine(std::string_view line);
  void CloseOpenEpoch();
  void AddLine(Epoch& epoch, std::string_view line);
  // Gives dates to what was completed, as far as they can be known.
  void Resolve(Epoch& epoch);
  // Makes sure the front of pending_ can be handed out; false when nothing is left.
  bool FrontReady();

  TextLines lines_;
  bool linesDone_ = false;
  Epoch open_;
  bool openUsed_ = false;
  std::deque<Epoch> pending_;  // complete epochs, in order; the first `ready_` have their times
  size_t ready_ = 0;
  size_t pendingBytes_ = 0;
  std::vector<std::vector<std::string>> spareLines_;
  std::optional<int32_t> lastDate_, lastMillisecond_;
  int64_t skippedLines_ = 0;
  bool hasTimes_ = true;
};

// Whether the first bytes of a file look like an NMEA log: the first line that is neither blank
// nor a comment is a sentence ("$" or "!", an address, a comma).
bool LooksLikeNmea(std::string_view head);
