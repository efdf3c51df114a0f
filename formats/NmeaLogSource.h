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
// next day when its time of day is more than 12 hours before that epoch's. A regular file is read
// ahead once when it is opened, up to its first fix and its first date (all of it for a log
// without either), so that a date anywhere in the log dates the epochs before it too, the day
// before across each midnight, and a log without a fix is refused before anything is sent. From
// a pipe, epochs before the first date are held until a date comes and then take it; those not
// dated within kMaxHeldBytes of lines, or before the end, go on without. The date given to the
// source dates the fixes of a log that holds none of its own; without it they have no time
// (kMissingField, HasTimes answers false, UndatedKinds names their sentences).
//
// A sentence begins at "$" or "!" and ends at the line's end: binary messages of other protocols
// and text before it on its line are passed over when it has a checksum that matches (one at the
// start of a line may go without). Only whole sentences are taken, as printable ASCII with an
// address and a field: a line with a wrong checksum, a line that is not a sentence, a fragment (a
// bare "$GP", a last line cut short without its checksum, a line cut by binary bytes) and a
// position sentence with a broken field are skipped: never a point, never among the epoch's
// lines, only counted. Blank lines and lines of comment ("#", as gpsfake logs have) are passed
// over. A log without a fix is refused in words that count what its lines were.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/TextLines.h"
#include "nmea/NmeaScan.h"
#include "track/PointSource.h"

class NmeaLogSource : public PointSource {
 public:
  // Opens the log; raises EInOutError when it cannot be opened. `stopRequested` ends the data
  // early, as for the track file. `date` (a day number) dates the fixes when the log has no RMC
  // or ZDA that does. Raises Exception "FILE: no fix in N lines: ..." for a regular file that holds
  // no fix.
  explicit NmeaLogSource(const std::string& path, std::function<bool()> stopRequested = {},
                         std::optional<int32_t> date = std::nullopt);
  // Its lines ask this source whether the run stops: it stays where it was made.
  NmeaLogSource(const NmeaLogSource&) = delete;
  NmeaLogSource& operator=(const NmeaLogSource&) = delete;

  bool AtEnd() override;
  // A point for an epoch with a valid position, NoPoint for one without; either way
  // `recordedSentences` holds the epoch's sentences exactly as read (from their "$" or "!",
  // without their line ends), and speedKnots/courseDegrees what the epoch recorded. At the end of
  // a log from a pipe that gave no fix, raises Exception as the constructor does for a file.
  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;
  void Close() override { lines_.Close(); }

  // Lines skipped so far (wrong checksum, broken field, not a sentence, cut).
  int64_t SkippedLines() const { return tally_.Skipped(); }
  int64_t Skipped() const override { return SkippedLines(); }
  std::string SkippedWhy() const override {
    return "a wrong checksum, a broken field or no position";
  }
  // False once a point without a time was handed out.
  bool HasTimes() const { return hasTimes_; }
  std::string UndatedKinds() const override;

  // Lines of epochs held while looking for the first date or the next point, at most.
  static constexpr size_t kMaxHeldBytes = 1024 * 1024;

  // What a line of the log was, as counted for the words of a log without a fix. A line of
  // binary bytes (another protocol's messages between the sentences) is passed over, not
  // skipped: it never was a record of the log.
  enum class LineKind { Passed, Sentence, NotNmea, Binary, BadChecksum, BrokenField, Cut };

 private:
  struct LineTally {
    int64_t lines = 0, passed = 0, notNmea = 0, binary = 0, badChecksum = 0, brokenField = 0;
    int64_t cut = 0;
    int64_t voidFixes = 0, noPosition = 0;                // sentences without a fix
    std::vector<std::string> voidKinds, noPositionKinds;  // the first few kinds of each
    void Count(LineKind kind, bool positionSentence, bool validPosition, std::string_view name);
    int64_t Skipped() const { return notNmea + badChecksum + brokenField + cut; }
    // "no fix in 3,400 lines: 3,390 were not NMEA 0183, 10 had a wrong checksum".
    std::string NoFixWords() const;
  };

  struct Epoch {
    std::optional<int32_t> millisecond;  // the time of fix
    std::optional<int32_t> date;         // a day number, read or inferred
    bool hasPosition = false;
    double latitude = 0, longitude = 0;
    double altitude = kMissingField;
    std::optional<double> speedKnots, courseDegrees;
    std::string fixKind;             // the sentence that gave the position ("GGA")
    std::vector<std::string> lines;  // kept with their buffers from epoch to epoch
    size_t lineCount = 0;
    size_t bytes = 0;
  };

  // Reads a regular file ahead to its first fix and first date: where the dates begin, or that
  // none come; raises for a log without a fix.
  void ReadAhead(const std::string& path);
  // Dates the held epochs from the given date, when there is one, and lets them go.
  void ReleaseHeld();
  bool StopAsked();
  // Reads lines until an epoch is complete and appends it to the pending ones; false at the end of
  // the data, once the last epoch was appended.
  bool ReadEpoch();
  // Takes one line into the open epoch, or begins the next.
  void TakeLine(std::string_view line, bool ended, bool cut);
  void CloseOpenEpoch();
  void AddLine(Epoch& epoch, std::string_view line);
  // Gives dates to what was completed, as far as they can be known.
  void Resolve(Epoch& epoch);
  // Makes sure the first pending epoch can be handed out; false when nothing is left.
  bool FrontReady();

  std::string path_;
  std::function<bool()> stopRequested_;
  NmeaSentence sentence_;  // the split of the line read last
  bool stopped_ = false;   // the stop ended the data
  TextLines lines_;
  bool linesDone_ = false;
  std::optional<int32_t> givenDate_;
  bool noDateComes_ = false;  // the read ahead found none in the whole log
  LineTally tally_;
  int64_t fixes_ = 0;  // epochs with a position, read so far
  bool noFixSaid_ = false;
  std::vector<std::string> undatedKinds_;
  bool undatedPoint_ = false;  // a point with a time of day and no date was handed out
  // The complete epochs, in order, in a ring of places that keep their line buffers: an epoch
  // handed out leaves its place, with the caller's line texts in it, to one that comes later.
  Epoch& Pending(size_t index) { return ring_[(head_ + index) % ring_.size()]; }
  size_t PendingCount() const { return count_; }

  Epoch open_;
  bool openUsed_ = false;
  std::vector<Epoch> ring_;
  size_t head_ = 0, count_ = 0;
  size_t ready_ = 0;  // the first `ready_` pending epochs have their times
  size_t pendingBytes_ = 0;
  std::optional<int32_t> lastDate_, lastMillisecond_;
  bool hasTimes_ = true;
};

// Whether the first bytes of a file look like an NMEA log: the first line that is neither blank
// nor a comment is a sentence ("$" or "!", an address, a comma), or, whatever comes before and
// between them (binary messages of other protocols, text), a line holds a whole sentence whose
// checksum matches, or two lines begin with whole sentences without one.
bool LooksLikeNmea(std::string_view head);
