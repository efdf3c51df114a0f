#include "cli/CliReplay.h"

#include <filesystem>

#include "cli/Interrupt.h"
#include "cli/Progress.h"
#include "platform/Exceptions.h"
#include "platform/PreciseTime.h"
#include "replay/CountPoints.h"
#include "run/RecordedPacing.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// Nothing to dispatch here: waiting is sleeping, which Ctrl-C cuts short.
class SleepingPump : public MessagePump {
 public:
  void ProcessMessages() override {}
  void WaitForMessage(uint32_t ms) override { SleepUnlessInterrupted(ms); }
};

}  // namespace

bool InterruptControl::StopRequested() { return InterruptRequested(); }

std::unique_ptr<Pacing> CliPacing(const CliOptions& options, RunControl& control) {
  if (options.speed) {
    const std::string delay = options.delay.value_or(kRecordedFallbackDelay);
    return std::make_unique<RecordedPacing>(RecordedPace{*options.speed, options.maxGapSeconds},
                                            control, [delay] { return delay; });
  }
  if (options.delay) {
    const std::string delay = *options.delay;
    return std::make_unique<FixedDelayPacing>([delay] { return delay; });
  }
  return std::make_unique<NoPacing>();
}

ReplayPlan CliPlan(const CliOptions& options) { return {options.fromPoint, options.passes}; }

bool WantsProgress(const CliOptions& options) {
  return (options.speed || options.delay) && !options.quiet && isatty(fileno(stderr));
}

const char* ReplayToOutputs(const CliOptions& options, LocalClock& clock, SentenceSink& sink,
                            const StepForms& forms) {
  SleepingPump pump;
  InterruptControl control;
  // The recorded pace keeps its schedule on the high-resolution counter, with a fine timer.
  TickCounter& ticks = options.speed ? PreciseTickCounter() : SystemTickCounter();
  std::unique_ptr<FineTimerResolution> fineTimer;
  if (options.speed) fineTimer = std::make_unique<FineTimerResolution>();
  RunTimer timer(ticks, pump);
  timer.EndWaitsWhen(InterruptRequested);
  std::unique_ptr<Pacing> pacing = CliPacing(options, control);

  std::unique_ptr<ProgressLine> progress;
  if (WantsProgress(options)) {
    std::error_code ec;
    const int64_t total = std::filesystem::is_regular_file(options.trackFile, ec)
                              ? CountTrackPoints(options.trackFile)
                              : 0;
    progress = std::make_unique<ProgressLine>(stderr, total, ticks);
  }
  RunParts parts{control, timer, *pacing, sink, clock, CliPlan(options), progress.get(), forms};
  const RunSummary summary = ReplayTrackFile(options.trackFile, parts);
  if (progress) progress->Finish();
  if (summary.end == RunEnd::Finished && summary.pointsInTrack < options.fromPoint &&
      options.fromPoint > 1) {
    throw Exception("--from " + std::to_string(options.fromPoint) + ": the track has only " +
                    std::to_string(summary.pointsInTrack) + " points");
  }
  return summary.end == RunEnd::Cancelled ? "Cancelled" : "File finished";
}
