#include "controller/ReplayTrack.h"

#include "assembly/AssembledRun.h"
#include "controller/MapSession.h"
#include "outputs/MapOutput.h"
#include "platform/Blanks.h"

namespace {

// The status line shows each point's GPRMC sentence as it goes to the map.
class StatusLineOutput : public SentenceOutput {
 public:
  StatusLineOutput(ReplayWindow& window, SentenceForm form)
      : SentenceOutput(form), window_(window) {}

 protected:
  void Sentence(const std::string& text, SentenceKind kind) override {
    if (kind == SentenceKind::Rmc) window_.SetStatusText(text);
  }

 private:
  ReplayWindow& window_;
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

  StatusLineOutput status(c.window, c.mapForm);
  MapOutput map(c.map, c.mapForm);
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
