#include "replay/ReplayTrack.h"

#include <optional>
#include <string>

#include "platform/Convert.h"
#include "replay/Blanks.h"
#include "replay/PointStep.h"
#include "replay/TrackLineReader.h"
#include "replay/WaitPumping.h"

namespace {

constexpr int32_t kMapTimeout = 200;
constexpr int32_t kRestartPause = 1000;
constexpr int32_t kPausePoll = 100;
constexpr int32_t kBetweenSentences = 50;
constexpr int32_t kBlankDelay = 500;

// Thrown when a newer run has started and ended inside one of this run's waits: the older run
// then leaves the status line and the map's mode alone.
struct RunSuperseded {};

class Run : public SentenceSink {
 public:
  explicit Run(ReplayContext& context) : c_(context), generation_(++context.runGeneration) {}

  void Wait(int32_t ms) {
    WaitPumping(ms, c_.ticks, c_.pump);
    CheckCurrent();
  }
  // The delay after a line. After a point that was sent it counts from the moment its second
  // sentence was handed over, so the map's answer time does not stretch the pace.
  void WaitDelay(int32_t ms) {
    if (sentAt_) {
      WaitPumpingSince(*sentAt_, ms, c_.ticks, c_.pump);
      sentAt_.reset();
      CheckCurrent();
    } else {
      Wait(ms);
    }
  }
  void Dispatch() {
    c_.pump.ProcessMessages();
    CheckCurrent();
  }

  void SendRmc(const std::string& sentence) override {
    c_.window.SetStatusText(sentence);
    sentAt_ = c_.ticks.Now();
    c_.map.SendMMstring(sentence.c_str());
  }
  // The 50 ms count from the moment the first sentence was handed over.
  void BetweenSentences() override {
    WaitPumpingSince(*sentAt_, kBetweenSentences, c_.ticks, c_.pump);
    CheckCurrent();
  }
  void SendGga(const std::string& sentence) override {
    sentAt_ = c_.ticks.Now();
    c_.map.SendMMstring(sentence.c_str());
  }


 private:
  void CheckCurrent() const {
    if (c_.runGeneration != generation_) throw RunSuperseded{};
  }

  ReplayContext& c_;
  const uint64_t generation_;
  std::optional<uint32_t> sentAt_;  // when the last sentence was handed over
};

void EnterRunningState(ReplayWindow& window) {
  window.SetPaused(false);
  window.SetStopRequested(false);
  window.SetStopCaption("Pause");
  window.SetButtonEnabled(ReplayButton::Start, false);
  window.SetButtonEnabled(ReplayButton::Select, false);
  window.SetButtonEnabled(ReplayButton::Stop, true);
  window.SetButtonEnabled(ReplayButton::Cancel, true);
}

void ReplayFile(ReplayContext& c, Run& run) {
  c.map.StopMM();
  run.Wait(kRestartPause);
  c.map.StartMMapi();

  TrackLineReader reader;
  reader.Open(c.window.FileNameText());
  for (int i = 0; i < kTrackHeaderLines; ++i) reader.ReadLine();

  PointStepper stepper(c.clock);
  while (!reader.AtEnd()) {
    while (c.window.Paused()) {
      run.Wait(kPausePoll);
      run.Dispatch();
      if (c.window.StopRequested()) break;
    }
    if (c.window.StopRequested()) break;
    stepper.Step(reader.ReadLine(), run);
    run.Dispatch();
    run.WaitDelay(ReplayDelay(c.window.DelayText()));
  }
  reader.Close();

  c.window.SetStatusText(c.window.StopRequested() ? "Cancelled" : "File finished");
  c.map.StopMM();
}

}  // namespace

int32_t ReplayDelay(const std::string& delayText) {
  return IsBlank(delayText) ? kBlankDelay : StrToInt(delayText);
}

void ReplayTrack(ReplayContext& c) {
  c.map.APIsetTimeout(kMapTimeout);
  if (c.map.FindAqm() != 0) {
    c.window.ShowMessage("Aquilmap must be running");
    return;
  }
  if (IsBlank(c.window.FileNameText())) {
    c.window.ShowMessage("Select an Aquilmap Track file first");
    return;
  }

  Run run(c);
  EnterRunningState(c.window);
  try {
    ReplayFile(c, run);
  } catch (const RunSuperseded&) {
    // The newer run owns the status line and the map's mode now; the file is already closed.
  } catch (...) {
    // The reader has been closed by the unwinding; leave the map in its normal mode too before
    // the error reaches the error box.
    c.map.StopMM();
    throw;
  }
}
