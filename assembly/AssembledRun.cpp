#include "assembly/AssembledRun.h"

#include <filesystem>

#include "assembly/OutageCheck.h"
#include "assembly/SkyErrorScale.h"
#include "formats/InputFormats.h"
#include "platform/Cores.h"
#include "run/RecordedPacing.h"
#include "track/NoisySource.h"
#include "track/OutageSource.h"
#include "track/ThreadedSource.h"

namespace {

std::unique_ptr<Pacing> PacingOf(const RunChoice& choice, RunControl& control) {
  switch (choice.pace) {
    case PaceKind::Recorded:
      return std::make_unique<RecordedPacing>(choice.recorded, control, choice.delayMs,
                                              choice.steering);
    case PaceKind::FixedDelay:
      return std::make_unique<FixedDelayPacing>(choice.delayMs, &control, choice.steering);
    case PaceKind::None:
      break;
  }
  return std::make_unique<NoPacing>();
}

TickCounter& TicksOf(const RunChoice& choice, const RunHost& host) {
  const bool recorded = choice.pace == PaceKind::Recorded;
  return recorded && host.preciseTicks ? *host.preciseTicks : host.ticks;
}

}  // namespace

AssembledRun::AssembledRun(const RunChoice& choice, const RunHost& host)
    : choice_(choice),
      host_(host),
      ticks_(TicksOf(choice, host)),
      timer_(ticks_, host.pump),
      pacing_(PacingOf(choice, host.control)),
      passPoints_(choice, host.clock,
                  [&control = host.control] { return control.StopRequested(); }) {
  if (choice.pace == PaceKind::Recorded) fineTimer_.emplace();
  if (host.waitsEndWhen) timer_.EndWaitsWhen(host.waitsEndWhen);
  if (host.supersededWhen) timer_.SupersededWhen(host.supersededWhen);
  int drawing = 0;
  for (EpochOutput* output : choice.outputs) {
    outputs_.Add(*output);
    if (!output->WantsTrack()) continue;
    trackOutputs_.Add(*output);
    tap_ = ++drawing == 1 ? output : &trackOutputs_;
  }
  forms_.map = outputs_.Wants(SentenceForm::Map);
  forms_.standard = outputs_.Wants(SentenceForm::Standard);
  forms_.fix = outputs_.WantsFix() || choice.traffic;
  forms_.zone = choice.zone;
  forms_.utcClock = choice.utcClock;
  forms_.tooLong = choice.tooLong;
  forms_.uncarried = choice.uncarried;
  forms_.passThrough = choice.passThrough;
  forms_.receiver = choice.receiver;
  plan_ = choice.plan;
  if (choice.window.startAt || choice.window.stopAt) {
    window_.emplace(choice.window, choice.zone);
    plan_.window = [this](const SourcePoint& point) { return window_->Where(point); };
  }
  // An unpaced run of a file reads it ahead on another core, where there is one. Not a pipe,
  // whose points go out as they come; not with faults, whose time zone the sentences use too.
  // With a page, the file alone is read ahead: the tap over it tells the page the points on
  // the run's thread, as they are taken.
  std::error_code ec;
  readAhead_ = choice.pace == PaceKind::None && UsableCores() > 1 && !choice.faults.noiseMetres &&
               choice.faults.outages.empty() &&
               std::filesystem::is_regular_file(std::filesystem::u8path(choice.trackFile), ec);
  // The dropped cycles are drawn apart from the noise, so that asking for one leaves the other
  // as it was.
  if (choice.faults.dropout > 0) dropouts_.emplace(choice.faults.seed ^ 0x9E3779B97F4A7C15u);
}

std::unique_ptr<PointSource> AssembledRun::OpenFaultyPoints() {
  // A break is said once, not once for every pass nor for the check before the run.
  const bool tapped = tap_ != nullptr;
  std::unique_ptr<PointSource> points =
      passPoints_.Open(tap_, passes_ == 0 ? choice_.breaks : nullptr, readAhead_ && tapped);
  const FaultsChoice& faults = choice_.faults;
  if (faults.noiseMetres) {
    // The first pass has the seed's noise; every later one noise of its own.
    points = std::make_unique<NoisySource>(
        std::move(points), *faults.noiseMetres, faults.seed + 0x632BE59BD9B4E019u * passes_,
        SkyErrorScale(choice_.zone, choice_.receiver.maskDegrees));
  }
  if (!faults.outages.empty()) {
    points = std::make_unique<OutageSource>(std::move(points), faults.outages, choice_.zone);
  }
  ++passes_;
  if (readAhead_ && !tapped) points = std::make_unique<ThreadedSource>(std::move(points));
  return points;
}

RunSummary AssembledRun::Replay() {
  std::error_code ec;
  const TrackFormat format = passPoints_.Format();
  // The formats whose faults are found in a first reading of the whole file, so that a file that
  // is refused sends nothing rather than its points up to the fault.
  const bool checkedWhole = InputFormatOf(format).checkedWhole;
  const bool outages = !choice_.faults.outages.empty();
  if ((checkedWhole || outages || choice_.points.groundSpeedKnots) &&
      std::filesystem::is_regular_file(choice_.trackFile, ec)) {
    // A file can be read twice: its faults, its outages against all of its time, and the end of a
    // path driven at a speed (PastNmeaYears) are found before the replay sends anything. Other
    // inputs (a FIFO) are read once, as they come.
    const std::unique_ptr<PointSource> points = passPoints_.Open();
    RunControl& control = host_.control;
    if (outages) {
      CheckOutages(*points, choice_.faults.outages, choice_.zone,
                   [&control] { return control.StopRequested(); });
    } else {
      SourcePoint point;
      while (!control.StopRequested() && points->Next(point) != SourceRead::End) {
      }
    }
  }
  RunParts parts{host_.control, timer_, *pacing_, outputs_, plan_, forms_};
  parts.steering = choice_.steering;
  parts.traffic = choice_.traffic;
  if (dropouts_) {
    const double share = choice_.faults.dropout;
    parts.dropsCycle = [this, share] { return dropouts_->Uniform() < share; };
  }
  const RunSummary summary = ReplayPoints([this] { return OpenFaultyPoints(); }, parts);
  if (choice_.skipped) *choice_.skipped = summary.skipped;
  if (choice_.skippedWhy) *choice_.skippedWhy = summary.skippedWhy;
  return summary;
}
