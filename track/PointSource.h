#pragma once
// Where a replay's points come from: a track file today, any format that holds points tomorrow.
// The replay reads the points one after the other, in their turn, and looks one point ahead only
// for the first leg of a track.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "track/TrackPoint.h"

// A point as its source read it, with how its time stamp came about.
struct SourcePoint {
  TrackPoint point;
  // Which of a run's vessels the point belongs to: 0, the one replayed, unless a source that
  // merges several tracks says otherwise.
  int vessel = 0;
  bool timeFromClock = false;       // the clock was read, for the whole stamp or its date
  bool wholeTimeFromClock = false;  // the clock stood in for the whole stamp
  bool utcTime = false;             // the time is UTC already, not the track's local time
  // Speed (knots) and course (degrees) the source recorded with the point, as a receiver's log
  // does; none: they come from the points, as for the track file.
  std::optional<double> speedKnots, courseDegrees;
  // The sentences recorded for the point as they were received (a log's whole epoch, whatever
  // it holds), for a replay that sends a log as it is; empty for sources of positions only.
  std::vector<std::string> recordedSentences;
  // The receiver has no fix at this point (an outage asked for): its sentences say so, with the
  // last known position, as receivers do.
  bool fixLost = false;

  // Makes this a fresh read, as a point with nothing known of it is, keeping only the storage of
  // its sentences. A source that reads a file calls it first: the caller passes the same point
  // for every read, and nothing a source over it set for one point (a lost fix, a speed) may
  // carry on to the next.
  void Renew() {
    point = TrackPoint{};
    vessel = 0;
    timeFromClock = wholeTimeFromClock = utcTime = fixLost = false;
    speedKnots.reset();
    courseDegrees.reset();
    recordedSentences.clear();
  }
};

// What a read found: a point, a record that holds none (it still takes its turn, and the fixed
// delay waits after it as after a point), or the end of the points.
enum class SourceRead { Point, NoPoint, End };

class PointSource {
 public:
  virtual ~PointSource() = default;
  // Whether no record is left.
  virtual bool AtEnd() = 0;
  // The next record, a point of it into `point`. Raises on a record that cannot be read.
  virtual SourceRead Next(SourcePoint& point) = 0;
  // The point after the one Next answered last, read only for the motion towards it; it still
  // comes from Next in its turn. Nothing when there is none, or when it cannot be read: its
  // fault then comes in its turn.
  virtual std::optional<TrackPoint> PointAhead() = 0;
  // How many records were left out as broken so far (a wrong checksum, a position that is none).
  virtual int64_t Skipped() const { return 0; }
  // For a source whose points have times of day without a date (a receiver's log of GGA alone),
  // the kinds of its records that gave such points ("GGA, GLL"), once one was handed out without
  // a time; empty for every other source.
  virtual std::string UndatedKinds() const { return {}; }
  // Why such records are left out, in the words of the format ("a wrong checksum, ...").
  virtual std::string SkippedWhy() const { return "a broken field or no position"; }
  // The name its file gives the track whose points it reads (a GPX track's or route's <name>,
  // a track file's "Name:" line), once its first point was read; empty when there is none.
  virtual std::string TrackName() const { return {}; }
  // Lets go of what the source holds, raising when that fails; a source destroyed unclosed lets
  // go quietly.
  virtual void Close() {}
};
