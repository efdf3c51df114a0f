#include <windows.h>

#include <cstdio>

#include "assembly/AssembledRun.h"
#include "cli/CliReplay.h"
#include "cli/ToMap.h"
#include "controller/MapSession.h"
#include "maplink/LoadedAqmapiLibrary.h"
#include "outputs/MapOutput.h"
#include "platform/Blanks.h"
#include "platform/Interrupt.h"
#include "platform/win32/InterruptEvent.h"

namespace {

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

// A refusal, as the window's message box would say it.
int Refused(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return 2;
}

}  // namespace

int ReplayToMap(const CliOptions& options, RunChoice choice, LocalClock& clock) {
  ThreadPump pump;
  LoadedAqmapiLibrary map;
  MapSession session(map);
  if (!session.Find()) return Refused(kMapNotRunning);
  if (IsBlank(options.trackFile)) return Refused(kNoTrackFile);

  MapOutput mapOutput(map, options.sentences.value_or(SentenceForm::Map));
  choice.outputs.insert(choice.outputs.begin(), &mapOutput);
  CliRunHost cli(pump, clock);
  AssembledRun run(choice, cli.host);
  RunEnd end = RunEnd::Finished;
  try {
    session.Restart(run.Timer());  // no newer run on the command line
    end = run.Replay().end;
    session.Stop();
  } catch (...) {
    // The map's normal mode again before the error is told.
    session.Stop();
    throw;
  }
  if (!options.quiet)
    std::fprintf(stderr, "%s\n", end == RunEnd::Cancelled ? "Cancelled" : "File finished");
  return 0;
}
