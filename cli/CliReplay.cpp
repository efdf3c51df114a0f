#include "cli/CliReplay.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <vector>

#include "assembly/AssembledRun.h"
#include "assembly/PassPoints.h"
#include "cli/Keyboard.h"
#include "cli/Progress.h"
#include "platform/Exceptions.h"
#include "platform/Interrupt.h"
#include "platform/PreciseTime.h"
#include "run/Pacing.h"
#include "track/DayNumber.h"
#include "traffic/TargetSource.h"
#include "traffic/Traffic.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// With --speed and no --delay: what a point whose time stamp cannot be trusted waits.
constexpr int32_t kRecordedFallbackDelayMs = 1000;

// Nothing to dispatch here: waiting is sleeping, which Ctrl-C cuts short.
class SleepingPump : public MessagePump {
 public:
  void ProcessMessages() override {}
  void WaitForMessage(uint32_t ms) override { SleepUnlessInterrupted(ms); }
};

// Hands on to an output chosen after the run is put together (the progress line needs the
// run's counter), after the outputs that come before it.
class LateOutput : public EpochOutput {
 public:
  void Done(const Epoch& epoch) override {
    if (target) target->Done(epoch);
  }
  void Jumped() override {
    if (target) target->Jumped();
  }
  EpochOutput* target = nullptr;
};

// The points of a pass, for the progress line and the page; 0 when they cannot be known.
int64_t PassTotal(const RunChoice& choice, LocalClock& clock) {
  return CountPassPoints(choice, clock, InterruptRequested).value_or(0);
}

// Tells the page the run's end also when an error ends it.
class PageEnd {
 public:
  explicit PageEnd(LivePage* page) : page_(page) {}
  ~PageEnd() {
    if (page_) page_->Ended(end);
  }
  // Stays Cancelled unless the replay returns, so an exception reaches the page as a cancelled
  // run.
  RunEnd end = RunEnd::Cancelled;

 private:
  LivePage* page_;
};

}  // namespace

std::string PaceWords(const CliOptions& options) {
  char text[64];
  if (options.speed) {
    std::snprintf(text, sizeof text, "%gx", *options.speed);
    return text;
  }
  if (options.delay) return std::to_string(*options.delay) + " ms";
  return "as fast as possible";
}

bool InterruptControl::StopRequested() { return InterruptRequested(); }

// host is built from control, and members are initialised in the order they are declared, so
// control must stay declared before host.
CliRunHost::CliRunHost(MessagePump& pump, LocalClock& clock)
    : host{control, pump, SystemTickCounter(), clock, &PreciseTickCounter(), InterruptRequested,
           {}} {}

RunChoice CliChoice(const CliOptions& options) {
  RunChoice choice;
  choice.trackFile = options.trackFile;
  choice.plan = {options.fromPoint, options.passes};
  choice.points = {options.groundSpeedKnots, options.startTime, options.rateHz};
  choice.read.format = options.format;
  choice.read.track = options.track;
  choice.read.route = options.route;
  choice.read.logDate = options.logDate;
  choice.passThrough = options.passThrough;
  choice.faults = options.faults;
  choice.window = options.window;
  const int32_t delay = options.speed && !options.delay ? kRecordedFallbackDelayMs
                                                        : options.delay.value_or(ReplayDelay(""));
  choice.delayMs = [delay] { return delay; };
  if (options.speed) {
    choice.pace = PaceKind::Recorded;
    choice.recorded = {*options.speed, options.maxGapSeconds};
  } else {
    choice.pace = options.delay || options.toMap ? PaceKind::FixedDelay : PaceKind::None;
  }
  return choice;
}

bool WantsProgress(const CliOptions& options) {
  return (options.speed || options.delay) && !options.quiet && isatty(fileno(stderr));
}

bool WantsKeys(const CliOptions& options) {
  return (options.speed || options.delay) && !options.toMap;
}

const char* ReplayToOutputs(const CliOptions& options, RunChoice choice, LocalClock& clock,
                            LivePage* page) {
  std::optional<KeySteering> steering;
  std::unique_ptr<ProgressLine> progress;
  std::unique_ptr<Keyboard> keyboard;
  if (WantsKeys(options)) {
    keyboard = OpenKeyboard(options.trackFile, [&](Key key) {
      if (key == Key::Quit) {
        RequestInterrupt();
        return;
      }
      steering->Press(key);
      if (progress) {
        progress->SetPaused(steering->Paused());
        progress->Redraw();
      }
    });
  }
  if (keyboard) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(options.trackFile, ec);
    steering.emplace(options.speed, options.delay.value_or(ReplayDelay("")), regular);
    choice.steering = &*steering;
  }
  SleepingPump sleeping;
  CliRunHost cli(keyboard ? static_cast<MessagePump&>(*keyboard) : sleeping, clock);
  if (steering) cli.control.keys = &*steering;
  // The other vessels: each file read to its first timed point before anything is sent.
  std::optional<Traffic> traffic;
  if (!options.traffic.targets.empty() || options.traffic.ownMmsi) {
    const DayNumberTime start = options.startTime.value_or(DayNumber(SystemUtcClock().Now()));
    traffic.emplace(
        options.traffic,
        [&clock, start](const TargetChoice& target) {
          return OpenTargetPoints(target, clock, start, InterruptRequested);
        },
        choice.zone);
    for (const std::string& notice : traffic->Check()) {
      if (!options.quiet) std::fprintf(stderr, "%s\n", notice.c_str());
    }
    choice.traffic = &*traffic;
  }
  LateOutput late;
  // The page's count of the points goes on beside the run, on a copy of its choice: a page
  // asks for it only when it needs it.
  std::shared_future<int64_t> counting;
  if (page) {
    counting = std::async(std::launch::async, [counted = RunChoice(choice), &clock] {
                 return PassTotal(counted, clock);
               }).share();
    std::vector<PageVessel> vessels;
    if (traffic) {
      const std::vector<TargetChoice> targets = traffic->Targets();
      for (size_t i = 0; i < targets.size(); ++i) {
        vessels.push_back({static_cast<int>(i) + 1, targets[i].mmsi, targets[i].name,
                           targets[i].aisClass == AisClass::B ? 'B' : 'A'});
      }
    }
    page->Follow(
        choice, options.trackFile, [counting] { return counting.get(); }, PaceWords(options),
        std::move(vessels));
  }
  if (WantsProgress(options)) choice.outputs.push_back(&late);
  PageEnd pageEnd(page);
  AssembledRun run(choice, cli.host);

  if (WantsProgress(options)) {
    const int64_t total = page ? counting.get() : PassTotal(choice, clock);
    progress = std::make_unique<ProgressLine>(stderr, total, run.Ticks());
    late.target = progress.get();
    if (steering) progress->ShowState([&steering] { return steering->StateText(); });
  }
  const RunSummary summary = run.Replay();
  pageEnd.end = summary.end;
  if (progress) progress->Finish();
  if (summary.end == RunEnd::Finished && summary.pointsInTrack < options.fromPoint &&
      options.fromPoint > 1) {
    throw Exception("--from " + std::to_string(options.fromPoint) + ": the track has only " +
                    std::to_string(summary.pointsInTrack) + " points");
  }
  // A window of time that holds no point of the track is a mistake, not an empty replay.
  if (summary.end == RunEnd::Finished && summary.pointsSent == 0 &&
      (options.startAt || options.stopAt)) {
    const std::string named = options.startAt && options.stopAt ? "--start-at/--stop-at"
                              : options.startAt                 ? "--start-at " + *options.startAt
                                                                : "--stop-at " + *options.stopAt;
    throw Exception(named + ": no point of the track lies in that span of time");
  }
  // A file of any other format than the track format that gave no point at all is a mistake
  // (its reader names what it found where it can); the track format keeps its rule: nothing sent.
  if (summary.end == RunEnd::Finished && summary.pointsInTrack == 0 &&
      choice.read.format.value_or(TrackFormat::Plt) != TrackFormat::Plt) {
    throw Exception(options.trackFile + ": no point to replay");
  }
  return summary.end == RunEnd::Cancelled ? "Cancelled" : "File finished";
}
