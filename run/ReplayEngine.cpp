#include "run/ReplayEngine.h"

#include <cmath>
#include <optional>

#include "replay/PointStep.h"
#include "replay/TrackLines.h"
#include "run/RecordedPacing.h"

namespace {

constexpr int32_t kPausePoll = 100;
constexpr double kSecondsPerDay = 86400.0;

// Takes the step's points and sentences: lets the pacing wait before a point that sends and
// between its sentences, notes when each sentence was handed over, and the time span of the
// track.
class PacedSentences : public PointHandler {
 public:
  explicit PacedSentences(RunParts& parts) : p_(parts), timed_(parts.pacing.Waits()) {}

  void OnPoint(const TrackPoint& point, bool timeFromClock, bool sends) override {
    if (timed_ && sends) p_.pacing.BeforePoint(point, timeFromClock, p_.timer);
    if (!timeFromClock) {
      if (stamps_ == 0) firstTime_ = latestTime_ = point.time;
      lastTime_ = point.time;
      if (point.time > latestTime_) latestTime_ = point.time;
      ++stamps_;
    }
  }
  void Send(const SentenceTexts& sentence, SentenceKind kind) override {
    if (timed_) sentAt_ = p_.timer.Now();
    p_.sink.Send(sentence, kind);
  }
  void BetweenSentences() override {
    if (timed_) p_.pacing.BetweenSentences(*sentAt_, p_.timer);
  }

  // When the line's last sentence was handed over, if it sent any; then forgets it.
  std::optional<uint32_t> TakeSentAt() {
    std::optional<uint32_t> at = sentAt_;
    sentAt_.reset();
    return at;
  }

  // How far each pass moves the time stamps on from the one before, from the stamps of the
  // first: its next pass starts one mean step after the latest time it sent, so time never goes
  // back, also for a track that ends earlier than it starts. A mean step that is not positive
  // (stamps going back, all equal, or only one) counts as a second.
  double PassShiftDays() const {
    double step = 1 / kSecondsPerDay;
    if (stamps_ >= 2) {
      const double mean = (lastTime_ - firstTime_) / static_cast<double>(stamps_ - 1);
      if (mean > 0) step = mean;
    }
    const double shift = latestTime_ - firstTime_ + step;
    return std::isfinite(shift) ? shift : 1 / kSecondsPerDay;
  }

 private:
  RunParts& p_;
  const bool timed_;
  std::optional<uint32_t> sentAt_;
  int64_t stamps_ = 0;
  double firstTime_ = 0, lastTime_ = 0, latestTime_ = 0;
};

// Holds while paused, looking every 100 ms; answers whether the run is to stop.
bool HoldOrStop(RunParts& p) {
  while (p.control.Paused()) {
    p.timer.Wait(kPausePoll);
    p.timer.Dispatch();
    if (p.control.StopRequested()) break;
  }
  return p.control.StopRequested();
}

// One pass over the file; answers the number of points it read.
int64_t ReplayPass(const std::string& fileName, RunParts& p, PointStepper& stepper,
                   PacedSentences& sentences, bool& stopped) {
  TrackLines reader([&p] { return p.control.StopRequested(); });
  reader.Open(fileName);
  std::string line;
  for (int i = 0; i < kTrackHeaderLines; ++i) reader.ReadLine(line);

  int64_t points = 0;
  // The points before the start are read quickly and silently, the last of them as the
  // previous point of the first one sent.
  while (points + 1 < p.plan.fromPoint && !reader.AtEnd()) {
    reader.ReadLine(line);
    if (stepper.Pass(line)) ++points;
    if ((points & 1023) == 0 && p.control.StopRequested()) break;
  }
  while (!reader.AtEnd()) {
    if (HoldOrStop(p)) break;
    reader.ReadLine(line);
    if (stepper.Step(line, sentences, &reader)) {
      ++points;
      if (p.observer) p.observer->PointDone(points);
    }
    p.timer.Dispatch();
    p.pacing.AfterLine(sentences.TakeSentAt(), p.timer);
  }
  reader.Close();
  stopped = p.control.StopRequested();
  return points;
}

}  // namespace

RunSummary ReplayTrackFile(const std::string& fileName, RunParts& p) {
  RunSummary summary;
  PacedSentences sentences(p);
  double passShiftDays = 0;
  try {
    for (int pass = 0; p.plan.passes == 0 || pass < p.plan.passes; ++pass) {
      PointStepper stepper(p.clock, p.forms);
      stepper.SetTimeShift(pass * passShiftDays);
      bool stopped = false;
      const int64_t points = ReplayPass(fileName, p, stepper, sentences, stopped);
      if (pass == 0) summary.pointsInTrack = points;
      if (stopped) {
        summary.end = RunEnd::Cancelled;
        break;
      }
      if (pass == 0) {
        if (points < p.plan.fromPoint) break;  // nothing to go round
        passShiftDays = sentences.PassShiftDays();
      }
    }
  } catch (const RunStopped&) {
    summary.end = RunEnd::Cancelled;
  }
  return summary;
}
