#include "run/ReplayEngine.h"

#include <optional>

#include "replay/PointStep.h"
#include "replay/TrackLineReader.h"

namespace {

constexpr int32_t kPausePoll = 100;

// Takes the step's sentences: notes when each was handed over and lets the pacing wait
// between the two.
class PacedSentences : public PointHandler {
 public:
  explicit PacedSentences(RunParts& parts) : p_(parts), timed_(parts.pacing.Waits()) {}

  void SendRmc(const std::string& sentence) override { Hand(sentence, SentenceKind::Rmc); }
  void BetweenSentences() override {
    if (timed_) p_.pacing.BetweenSentences(*sentAt_, p_.timer);
  }
  void SendGga(const std::string& sentence) override { Hand(sentence, SentenceKind::Gga); }

  // When the line's last sentence was handed over, if it sent any; then forgets it.
  std::optional<uint32_t> TakeSentAt() {
    std::optional<uint32_t> at = sentAt_;
    sentAt_.reset();
    return at;
  }

 private:
  void Hand(const std::string& sentence, SentenceKind kind) {
    if (timed_) sentAt_ = p_.timer.Now();
    p_.sink.Send(sentence, kind);
  }

  RunParts& p_;
  const bool timed_;
  std::optional<uint32_t> sentAt_;
};

}  // namespace

RunEnd ReplayTrackFile(const std::string& fileName, RunParts& p) {
  TrackLineReader reader;
  reader.Open(fileName);
  for (int i = 0; i < kTrackHeaderLines; ++i) reader.ReadLine();

  PointStepper stepper(p.clock);
  PacedSentences sentences(p);
  while (!reader.AtEnd()) {
    while (p.control.Paused()) {
      p.timer.Wait(kPausePoll);
      p.timer.Dispatch();
      if (p.control.StopRequested()) break;
    }
    if (p.control.StopRequested()) break;
    stepper.Step(reader.ReadLine(), sentences);
    p.timer.Dispatch();
    p.pacing.AfterLine(sentences.TakeSentAt(), p.timer);
  }
  reader.Close();
  return p.control.StopRequested() ? RunEnd::Cancelled : RunEnd::Finished;
}
