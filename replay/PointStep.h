#pragma once
// The step of one track line, shared by the replay run and the command-line tool: read the
// point, and for every point after the first build its two sentences and hand them over.
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "track/TrackPoint.h"

// The track file's header: lines read past without looking at them.
inline constexpr int kTrackHeaderLines = 6;

// The moving map's own form (time and date "000000"), or the standard one with the UTC time and
// date of the fix that any NMEA consumer accepts.
enum class SentenceForm { Map, Standard };

// One sentence in the forms the outputs want; a form nobody wants stays empty.
struct SentenceTexts {
  std::string map;
  std::string standard;
  const std::string& In(SentenceForm form) const {
    return form == SentenceForm::Map ? map : standard;
  }
};

// Which forms the step builds. The standard form needs the zone the track's local times were
// recorded in and a UTC clock for the stamps the clock stands in for.
struct StepForms {
  bool map = true;
  bool standard = false;
  const TimeZoneRule* zone = nullptr;
  UtcClock* utcClock = nullptr;
};

// What the step hands a point and its sentences to, in the order the moving map must see them.
// The replay run paces them and passes them on to its outputs.
class PointHandler {
 public:
  virtual ~PointHandler() = default;
  // Every point, before its sentences: its time stamp, and whether the clock stood in for it (in
  // whole or for its date).
  virtual void OnPoint(const TrackPoint&, bool /*timeFromClock*/) {}
  virtual void SendRmc(const SentenceTexts& sentence) = 0;
  virtual void BetweenSentences() = 0;  // the pause between the two sentences of a point
  virtual void SendGga(const SentenceTexts& sentence) = 0;
};

class PointStepper {
 public:
  explicit PointStepper(LocalClock& clock, StepForms forms = {}) : clock_(clock), forms_(forms) {}

  // Handles one track line. A line without latitude or longitude (a blank line after the last
  // point, say) is skipped: nothing is sent and the previous point stays. Answers whether the
  // line held a point.
  bool Step(std::string_view line, PointHandler& handler);

  // Reads the line's point as the previous one for the next line and sends nothing: how a
  // replay that starts in the middle of a track passes over the points before its start.
  bool Pass(std::string_view line);

  // Days added to every time stamp read from the track (not to the clock's): later passes of a
  // looped replay go on in time instead of going back.
  void SetTimeShift(double days) { timeShift_ = days; }

 private:
  bool ReadPoint(std::string_view line, TrackPoint& point, bool& timeFromClock);

  LocalClock& clock_;
  StepForms forms_;
  // Kept from point to point so that their buffers are reused.
  std::string position_;
  SentenceTexts rmc_, gga_;
  bool wholeStampFromClock_ = false;
  double previousLatitude_ = NO_PREVIOUS_POINT;
  double previousLongitude_ = 0;
  DayNumberTime previousTime_ = 0;
  double timeShift_ = 0;
};

// Whether a track line holds a point (latitude and longitude present), as Step decides it,
// without reading any number.
bool HoldsPoint(std::string_view line);
