#include "run/ReplayTrack.h"

#include <memory>

#include "platform/PreciseTime.h"
#include "replay/Blanks.h"
#include "run/MapSink.h"
#include "run/ReplayEngine.h"

namespace {

constexpr int32_t kMapTimeout = 200;
constexpr int32_t kRestartPause = 1000;

// Thrown when a newer run has started and ended inside one of this run's waits: the older run
// then leaves the status line and the map's mode alone.
struct RunSuperseded {};

// The window's run: its waits notice a newer run.
class WindowRunTimer : public RunTimer {
 public:
  WindowRunTimer(ReplayContext& context, TickCounter& ticks)
      : RunTimer(ticks, context.pump), c_(context), generation_(++context.runGeneration) {
    if (context.choices.waitsEndWhen) EndWaitsWhen(context.choices.waitsEndWhen);
  }

 protected:
  void AfterMessages() override {
    if (c_.runGeneration != generation_) throw RunSuperseded{};
  }

 private:
  ReplayContext& c_;
  const uint64_t generation_;
};

// The status line shows each point's GPRMC sentence as it goes to the map.
class StatusLineSink : public SentenceSink {
 public:
  StatusLineSink(ReplayWindow& window, SentenceForm form) : window_(window), form_(form) {}
  void Send(const SentenceTexts& sentence, SentenceKind kind) override {
    if (kind == SentenceKind::Rmc && !sentence.In(form_).empty()) {
      window_.SetStatusText(sentence.In(form_));
    }
  }

 private:
  ReplayWindow& window_;
  SentenceForm form_;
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

void ReplayFile(ReplayContext& c, RunTimer& timer) {
  c.map.StopMM();
  timer.Wait(kRestartPause);
  c.map.StartMMapi();

  StatusLineSink status(c.window, c.choices.mapForm);
  MapSink map(c.map, c.choices.mapForm);
  SinkList sinks;
  sinks.Add(status);
  sinks.Add(map);
  if (c.choices.alsoTo) sinks.Add(*c.choices.alsoTo);
  auto delayText = [&c] { return c.window.DelayText(); };
  std::unique_ptr<Pacing> pacing;
  if (c.choices.recordedPace) {
    pacing = std::make_unique<RecordedPacing>(*c.choices.recordedPace, c.window, delayText);
  } else {
    pacing = std::make_unique<FixedDelayPacing>(delayText);
  }
  RunParts parts{c.window,           timer,          *pacing, sinks, c.clock, c.choices.plan,
                 c.choices.observer, c.choices.forms};
  if (c.choices.mapForm == SentenceForm::Standard) parts.forms.standard = true;
  const RunEnd end = ReplayTrackFile(c.window.FileNameText(), parts).end;

  c.window.SetStatusText(end == RunEnd::Cancelled ? "Cancelled" : "File finished");
  c.map.StopMM();
}

}  // namespace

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

  // The recorded pace keeps its schedule on the high-resolution counter, with a fine timer.
  const bool recorded = c.choices.recordedPace.has_value();
  TickCounter& ticks = recorded && c.choices.preciseTicks ? *c.choices.preciseTicks : c.ticks;
  std::optional<FineTimerResolution> fineTimer;
  if (recorded) fineTimer.emplace();
  WindowRunTimer timer(c, ticks);
  EnterRunningState(c.window);
  try {
    ReplayFile(c, timer);
  } catch (const RunSuperseded&) {
    // The newer run owns the status line and the map's mode now; the file is already closed.
  } catch (...) {
    // The reader has been closed by the unwinding; leave the map in its normal mode too before
    // the error reaches the error box.
    c.map.StopMM();
    throw;
  }
}
