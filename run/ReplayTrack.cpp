#include "run/ReplayTrack.h"

#include "platform/Blanks.h"
#include "run/AssembledRun.h"
#include "run/MapSession.h"
#include "run/MapSink.h"

namespace {

// The status line shows each point's GPRMC sentence as it goes to the map.
class StatusLineSink : public SentenceSink {
 public:
  StatusLineSink(ReplayWindow& window, SentenceForm form) : window_(window), form_(form) {}
  void Send(const SentenceTexts& sentence, SentenceKind kind) override {
    if (kind == SentenceKind::Rmc && !sentence.In(form_).empty()) {
      window_.SetStatusText(sentence.In(form_));
    }
  }
  bool Wants(SentenceForm form) const override { return form == form_; }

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

}  // namespace

void ReplayTrack(ReplayContext& c) {
  MapSession session(c.map);
  if (!session.Find()) {
    c.window.ShowMessage(kMapNotRunning);
    return;
  }
  if (IsBlank(c.window.FileNameText())) {
    c.window.ShowMessage(kNoTrackFile);
    return;
  }

  StatusLineSink status(c.window, c.mapForm);
  MapSink map(c.map, c.mapForm);
  RunChoice choice = c.choice;
  choice.delayMs = [&c] { return c.window.DelayMs(); };
  choice.outputs.insert(choice.outputs.begin(), {&status, &map});
  const uint64_t generation = ++c.runGeneration;
  RunHost host{c.window, c.pump, c.ticks, c.clock, c.preciseTicks, {}, {}};
  host.supersededWhen = [&c, generation] { return c.runGeneration != generation; };
  AssembledRun run(choice, host);
  EnterRunningState(c.window);
  try {
    if (!session.Restart(run.Timer())) return;
    choice.trackFile = c.window.FileNameText();
    const RunEnd end = run.Replay().end;
    // A newer run owns the status line and the map's mode now; the file is already closed.
    if (end == RunEnd::Superseded) return;
    c.window.SetStatusText(end == RunEnd::Cancelled ? "Cancelled" : "File finished");
    session.Stop();
  } catch (const UntimedPoint& e) {
    session.Stop();
    throw Exception(e.Message() +
                    ": choose Fixed delay, or Drive routes at a speed, in the window's menu");
  } catch (...) {
    // The reader has been closed by the unwinding; leave the map in its normal mode too before
    // the error reaches the error box.
    session.Stop();
    throw;
  }
}
