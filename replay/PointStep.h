#pragma once
// The step of one track line, shared by the replay run and the command-line tool: read the
// point, build its sentences in the forms the outputs want and hand them over.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nmea/SentenceTexts.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "replay/Motion.h"
#include "track/TrackPoint.h"

// The track file's header: lines read past without looking at them.
inline constexpr int kTrackHeaderLines = 6;

// Which forms the step builds. The standard form needs the zone the track's local times were
// recorded in and a UTC clock for the stamps the clock stands in for.
struct StepForms {
  bool map = true;
  bool standard = false;
  const TimeZoneRule* zone = nullptr;
  UtcClock* utcClock = nullptr;
  // Counts the points not sent in the standard form because a sentence of theirs would be longer
  // than NMEA 0183 allows (wild numbers in the track); none: not counted.
  int64_t* tooLong = nullptr;
};

// Where the step finds the point after the current one: the first point of a track carries the
// motion of its first leg in the standard form. Answers the next line that holds a point, or
// nothing when the track has none; the line stays valid until the next call.
class LineAhead {
 public:
  virtual ~LineAhead() = default;
  virtual std::optional<std::string_view> NextPointLine() = 0;
};

// What the step hands a point and its sentences to. Each point is one cycle of two sentences in
// each form it is sent in, with a pause between the two: the moving map's form sends GPRMC then
// GPGGA, the standard form GPGGA then GPRMC, as receivers order their cycles. When both forms are
// built, each sentence comes on its own, its other form empty; an output takes the texts of its
// form and passes over the empty ones.
class PointHandler {
 public:
  virtual ~PointHandler() = default;
  // Every point, before its sentences: its time stamp as the replay schedules and sends it (a
  // later pass of a loop has it moved on), whether the clock stood in for it (in whole or for
  // its date), and whether any form sends sentences for it.
  virtual void OnPoint(const TrackPoint&, bool /*timeFromClock*/, bool /*sends*/) {}
  virtual void Send(const SentenceTexts& sentence, SentenceKind kind) = 0;
  virtual void BetweenSentences() = 0;  // the pause between the two sentences of a cycle
};

class PointStepper {
 public:
  explicit PointStepper(LocalClock& clock, StepForms forms = {}) : clock_(clock), forms_(forms) {}

  // Handles one track line. A line without latitude or longitude (a blank line after the last
  // point, say) is skipped: nothing is sent and the previous point stays. Answers whether the
  // line held a point. The moving map's form sends nothing for the first point, which only
  // becomes the previous one; the standard form sends it too, with the speed and course of its
  // first leg to the point `ahead` finds (none without `ahead`, or for a track of one point), so
  // that a receiver has its fix at once.
  bool Step(std::string_view line, PointHandler& handler, LineAhead* ahead = nullptr);

  // Reads the line's point as the previous one for the next line and sends nothing: how a
  // replay that starts in the middle of a track passes over the points before its start.
  bool Pass(std::string_view line);

  // Days added to the time stamps read from the track (not to the clock's) where the replay
  // schedules and sends them: later passes of a looped replay go on in time instead of going
  // back. Speed and course come from the stamps as read, the same in every pass.
  void SetTimeShift(double days) { timeShift_ = days; }

 private:
  struct ReadStamp {
    bool fromClock = false;       // the clock was read, for the whole stamp or its date
    bool wholeFromClock = false;  // the clock stood in for the whole stamp
  };
  bool ReadPoint(std::string_view line, TrackPoint& point, ReadStamp& stamp);
  Motion FirstLeg(const TrackPoint& point, LineAhead* ahead);
  // Builds the standard form's cycle; false when a sentence of it would be too long.
  bool BuildStandard(const TrackPoint& point, const Motion& motion, const ReadStamp& stamp);
  void Remember(const TrackPoint& point);

  LocalClock& clock_;
  StepForms forms_;
  // Kept from point to point so that their buffers are reused. Each holds one form's sentence.
  std::string position_;
  SentenceTexts mapRmc_, mapGga_, standardRmc_, standardGga_;
  double previousLatitude_ = NO_PREVIOUS_POINT;
  double previousLongitude_ = 0;
  DayNumberTime previousTime_ = 0;
  double timeShift_ = 0;
};

// Whether a track line holds a point (latitude and longitude present), as Step decides it,
// without reading any number.
bool HoldsPoint(std::string_view line);
