#include "run/ReplayTrack.h"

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
  explicit WindowRunTimer(ReplayContext& context)
      : RunTimer(context.ticks, context.pump), c_(context), generation_(++context.runGeneration) {}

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
  explicit StatusLineSink(ReplayWindow& window) : window_(window) {}
  void Send(const std::string& sentence, SentenceKind kind) override {
    if (kind == SentenceKind::Rmc) window_.SetStatusText(sentence);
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

void ReplayFile(ReplayContext& c, RunTimer& timer) {
  c.map.StopMM();
  timer.Wait(kRestartPause);
  c.map.StartMMapi();

  StatusLineSink status(c.window);
  MapSink map(c.map);
  SinkList sinks;
  sinks.Add(status);
  sinks.Add(map);
  FixedDelayPacing pacing([&c] { return c.window.DelayText(); });
  RunParts parts{c.window, timer, pacing, sinks, c.clock};
  const RunEnd end = ReplayTrackFile(c.window.FileNameText(), parts);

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

  WindowRunTimer timer(c);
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
