#include <windows.h>

#include <cstdio>

#include "cli/CliReplay.h"
#include "cli/Interrupt.h"
#include "cli/win32/InterruptEvent.h"
#include "cli/ToMap.h"
#include "maplink/LoadedAqmapiLibrary.h"
#include "platform/PreciseTime.h"
#include "run/ReplayTrack.h"

namespace {

// The console in the window's place: no buttons to show, Ctrl-C as the Cancel button, the
// refusals and the final status on standard error.
class ConsoleWindow : public ReplayWindow {
 public:
  ConsoleWindow(std::string fileName, std::string delay)
      : fileName_(std::move(fileName)), delay_(std::move(delay)) {}

  bool Paused() override { return false; }
  void SetPaused(bool) override {}
  bool StopRequested() override { return stopRequested_ || InterruptRequested(); }
  void SetStopRequested(bool stop) override { stopRequested_ = stop; }
  std::string FileNameText() override { return fileName_; }
  std::string DelayText() override { return delay_; }
  void SetStatusText(const std::string& text) override { status_ = text; }
  void SetStopCaption(const std::string&) override {}
  void SetButtonEnabled(ReplayButton, bool) override {}
  void ShowMessage(const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    refused_ = true;
  }

  bool Refused() const { return refused_; }
  const std::string& Status() const { return status_; }

 private:
  std::string fileName_, delay_, status_;
  bool stopRequested_ = false;
  bool refused_ = false;
};

class ThreadPump : public MessagePump {
 public:
  void ProcessMessages() override {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // Ctrl-C wakes the wait too.
  void WaitForMessage(uint32_t ms) override {
    HANDLE interrupt = InterruptEvent();
    MsgWaitForMultipleObjectsEx(interrupt ? 1 : 0, &interrupt, ms, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
};

}  // namespace

int ReplayToMap(const CliOptions& options, LocalClock& clock, SentenceSink& alsoTo,
                const StepForms& forms) {
  // No delay given: the window's blank delay box, 500 ms (with --speed: a second).
  ConsoleWindow window(options.trackFile,
                       options.delay.value_or(options.speed ? kRecordedFallbackDelay : ""));
  ThreadPump pump;
  LoadedAqmapiLibrary map;
  ReplayContext context{window, pump, map, SystemTickCounter(), clock};
  if (options.speed)
    context.choices.recordedPace = RecordedPace{*options.speed, options.maxGapSeconds};
  context.choices.plan = CliPlan(options);
  context.choices.alsoTo = &alsoTo;
  context.choices.waitsEndWhen = InterruptRequested;
  context.choices.preciseTicks = &PreciseTickCounter();
  context.choices.mapForm = options.sentences.value_or(SentenceForm::Map);
  context.choices.forms = forms;
  ReplayTrack(context);
  if (window.Refused()) return 2;
  if (!options.quiet) std::fprintf(stderr, "%s\n", window.Status().c_str());
  return 0;
}
