#include "run/ReplayEngine.h"

#include <optional>

#include "replay/PointStep.h"
#include "replay/TrackLineReader.h"
#include "run/RecordedPacing.h"

namespace {

constexpr int32_t kPausePoll = 100;
constexpr double kSecondsPerDay = 86400.0;

// Takes the step's points and sentences: lets the pacing wait before a point and between its
// sentences, notes when each sentence was handed over, and the time span of the track.
class PacedSentences : public PointHandler {
 public:
  explicit PacedSentences(RunParts& parts) : p_(parts), timed_(parts.pacing.Waits()) {}

  void OnPoint(const TrackPoint& point, bool timeFromClock) override {
    if (timed_) p_.pacing.BeforePoint(point, timeFromClock, p_.timer);
    if (!timeFromClock) {
      if (stamps_ == 0) firstTime_ = point.time;
      lastTime_ = point.time;
      ++stamps_;
    }
  }
  void SendRmc(const SentenceTexts& sentence) override { Hand(sentence, SentenceKind::Rmc); }
  void BetweenSentences() override {
    if (timed_) p_.pacing.BetweenSentences(*sentAt_, p_.timer);
  }
  void SendGga(const SentenceTexts& sentence) override { Hand(sentence, SentenceKind::Gga); }

  // When the line's last sentence was handed over, if it sent any; then forgets it.
  std::optional<uint32_t> TakeSentAt() {
    std::optional<uint32_t> at = sentAt_;
    sentAt_.reset();
    return at;
  }

  // How far a later pass moves the time stamps on: the span of the pass's time stamps plus one
  // mean step between them (a second for a track of one stamp).
  double PassShiftDays() const {
    if (stamps_ < 2) return 1 / kSecondsPerDay;
    const double span = lastTime_ - firstTime_;
    return span + span / static_cast<double>(stamps_ - 1);
  }

 private:
  void Hand(const SentenceTexts& sentence, SentenceKind kind) {
    if (timed_) sentAt_ = p_.timer.Now();
    p_.sink.Send(sentence, kind);
  }

  RunParts& p_;
  const bool timed_;
  std::optional<uint32_t> sentAt_;
  int64_t stamps_ = 0;
  double firstTime_ = 0, lastTime_ = 0;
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
  TrackLineReader reader;
  reader.StopWhen([&p] { return p.control.StopRequested(); });
  reader.Open(fileName);
  for (int i = 0; i < kTrackHeaderLines; ++i) reader.ReadLine();

  std::string line;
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
    if (stepper.Step(line, sentences)) {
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
