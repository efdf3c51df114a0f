#pragma once
// When each sentence of a replay goes out. One object decides it for a whole run; the run asks
// it at the three moments where it may wait.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "run/ReplayHost.h"
#include "run/RunSteering.h"
#include "run/RunTimer.h"
#include "track/TrackPoint.h"

// The longest wait between two points at the recorded pace, unless chosen otherwise.
inline constexpr double kDefaultMaxGapSeconds = 10;

enum class PaceKind {
  None,        // as fast as the sentences can be written
  FixedDelay,  // the delay after every line
  Recorded,    // by the track's own time stamps
};

struct RecordedPace {
  double factor = 1;                             // 2: twice as fast as recorded
  double maxGapSeconds = kDefaultMaxGapSeconds;  // the longest wait between two points
};

// The pause between the two sentences of a point, counted from the first's hand-over.
inline constexpr int32_t kBetweenSentences = 50;

class Pacing {
 public:
  virtual ~Pacing() = default;
  // Before the sentences of every point that sends any (the first of these starts a schedule):
  // may wait until the point is due. False when the run is to end instead (a stop asked for, or
  // a newer run that took over, while it waited): the point is then not sent.
  virtual bool BeforePoint(const TrackPoint& /*point*/, bool /*timeFromClock*/, RunTimer&) {
    return true;
  }
  // Between the two sentences of a point; `rmcAt` is when the first was handed over.
  virtual void BetweenSentences(uint32_t rmcAt, RunTimer& timer) = 0;
  // After every line of the track; `lastSentAt` is when the line's last sentence was handed
  // over, if the line sent any.
  virtual void AfterLine(std::optional<uint32_t> lastSentAt, RunTimer& timer) = 0;
  // False when the pacing never waits: the run then need not read the clock at all.
  virtual bool Waits() const { return true; }
  // The run held this many ticks while paused between two lines: a schedule moves on by it.
  virtual void Held(uint32_t /*ticks*/) {}
  // A jump moved the run to another point: the next point is due at once, and a schedule starts
  // afresh from it.
  virtual void Restart() {}
};

// As fast as the sentences can be written: no waits at all.
class NoPacing : public Pacing {
 public:
  void BetweenSentences(uint32_t, RunTimer&) override {}
  void AfterLine(std::optional<uint32_t>, RunTimer&) override {}
  bool Waits() const override { return false; }
};

// The delay after a line, from a delay text such as the window's delay box or --delay holds: a
// blank text means 500 ms; anything else must be an integer.
int32_t ReplayDelay(const std::string& delayText);

// The user's delay after every line, read anew for each line so a change takes effect at the
// next one. After a point that was sent it counts from the hand-over of its second sentence, so
// the time the map takes to answer does not stretch the pace.
// With steering the delay is divided by its speed scale, and the wait after a line ends at once
// for a pause (held, then the rest waited), a jump or a stop, and is reckoned anew from the same
// start when the scale changes.
class FixedDelayPacing : public Pacing {
 public:
  explicit FixedDelayPacing(std::function<int32_t()> delayMs, RunControl* control = nullptr,
                            RunSteering* steering = nullptr)
      : delayMs_(std::move(delayMs)), control_(control), steering_(steering) {}
  void BetweenSentences(uint32_t rmcAt, RunTimer& timer) override;
  void AfterLine(std::optional<uint32_t> lastSentAt, RunTimer& timer) override;

 private:
  void SteeredWait(uint32_t start, RunTimer& timer);

  std::function<int32_t()> delayMs_;
  RunControl* control_;
  RunSteering* steering_;
};

// A delay divided by a speed scale, in whole milliseconds within what a wait takes.
int32_t ScaledDelay(int32_t ms, double scale);
