#pragma once
// The step of one track line, shared by the replay run and the command-line tool: read the
// point, and for every point after the first build its two sentences and hand them over.
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "track/TrackPoint.h"

// The track file's header: lines read past without looking at them.
inline constexpr int kTrackHeaderLines = 6;

// What the step hands the sentences of a point to, in the order the moving map must see them.
// The replay run paces them and passes them on to its outputs.
class PointHandler {
 public:
  virtual ~PointHandler() = default;
  virtual void SendRmc(const std::string& sentence) = 0;
  virtual void BetweenSentences() = 0;  // the pause between the two sentences of a point
  virtual void SendGga(const std::string& sentence) = 0;
};

class PointStepper {
 public:
  explicit PointStepper(LocalClock& clock) : clock_(clock) {}

  // Handles one track line. A line without latitude or longitude (a blank line after the last
  // point, say) is skipped: nothing is sent and the previous point stays. Answers whether the
  // line held a point.
  bool Step(std::string_view line, PointHandler& handler);

 private:
  LocalClock& clock_;
  double previousLatitude_ = NO_PREVIOUS_POINT;
  double previousLongitude_ = 0;
  DayNumberTime previousTime_ = 0;
};
