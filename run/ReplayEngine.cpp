#include "run/ReplayEngine.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kJumpTolerance = 0.001;  // seconds

// The time stamps of the first pass, for how far each later pass moves them on.
class StampSpan {
 public:
  void Note(const DuePoint& point) {
    if (point.timeFromClock) return;
    if (stamps_ == 0) first_ = latest_ = point.scheduled.time;
    last_ = point.scheduled.time;
    if (last_ > latest_) latest_ = last_;
    ++stamps_;
  }

  // The next pass starts one mean step after the latest time sent, so time never goes back, also
  // for a track that ends earlier than it starts. A mean step that is not positive (stamps going
  // back, all equal, or only one) counts as a second.
  double PassShiftDays() const {
    double step = 1 / kSecondsPerDay;
    if (stamps_ >= 2) {
      const double mean = (last_ - first_) / static_cast<double>(stamps_ - 1);
      if (mean > 0) step = mean;
    }
    const double shift = latest_ - first_ + step;
    return std::isfinite(shift) ? shift : 1 / kSecondsPerDay;
  }

 private:
  int64_t stamps_ = 0;
  double first_ = 0, last_ = 0, latest_ = 0;
};

// One pass's reading: its source, the cycles of its points, how many points it read.
struct PassReading {
  std::unique_ptr<PointSource> source;
  std::optional<PointCycles> cycles;
  int64_t points = 0;
  int64_t sent = 0;  // of them, the points sent
  // The first point inside a window of time, read while passing over the points before it and
  // still to be sent.
  std::optional<SourcePoint> start;
};

class Replayer {
 public:
  explicit Replayer(RunParts& parts, const SourceOpener& open)
      : p_(parts), open_(open), timed_(parts.pacing.Waits()) {}

  RunSummary Run() {
    RunSummary summary;
    double passShiftDays = 0;
    for (int pass = 0; p_.plan.passes == 0 || pass < p_.plan.passes; ++pass) {
      PassReading reading;
      Open(reading, pass * passShiftDays);
      if (SkipToStart(reading)) Play(reading, pass * passShiftDays);
      reading.source->Close();
      const int64_t points = reading.points;
      if (pass == 0) {
        summary.pointsInTrack = points;
        summary.pointsSent = reading.sent;
        summary.skipped = reading.source->Skipped();
        summary.skippedWhy = reading.source->SkippedWhy();
      }
      if (p_.timer.Superseded()) {
        summary.end = RunEnd::Superseded;
        break;
      }
      if (p_.control.StopRequested()) {
        summary.end = RunEnd::Cancelled;
        break;
      }
      if (pass == 0) {
        if (points < p_.plan.fromPoint) break;  // nothing to go round
        passShiftDays = span_.PassShiftDays();
      } else if (points == 0) {
        break;  // the input gave nothing again (a pipe is read once): no pass would
      }
    }
    return summary;
  }

 private:
  // False once the run is to end: a stop asked for, or a newer run that took over.
  bool Going() { return !p_.control.StopRequested() && !p_.timer.Superseded(); }

  bool JumpAsked() const { return p_.steering && p_.steering->JumpAsked() != 0; }

  void Open(PassReading& reading, double shiftDays) {
    reading.source = open_();
    reading.cycles.emplace(p_.forms);
    reading.cycles->SetTimeShift(shiftDays);
    reading.points = 0;
  }

  // The points before the start are read quickly and silently, the last of them as the previous
  // point of the first one sent. With a window of time, the first point inside it is known only
  // once read: it is then kept in `reading.start`. False when a stop ended it.
  bool SkipToStart(PassReading& reading) {
    SourcePoint read;
    reading.start.reset();
    while ((reading.points + 1 < p_.plan.fromPoint || p_.plan.window) && !reading.source->AtEnd()) {
      const SourceRead record = reading.source->Next(read);
      if (record == SourceRead::Point) {
        // Every point is shown to the window: its first settles where the window lies.
        const bool before = p_.plan.window && p_.plan.window(read) == InWindow::Before;
        if (reading.points + 1 >= p_.plan.fromPoint && !before) {
          reading.start = std::move(read);
          break;
        }
        reading.cycles->Pass(read);
        ++reading.points;
      }
      if ((reading.points & 1023) == 0 && p_.control.StopRequested()) return false;
    }
    return true;
  }

  // The points of the pass from the start on, each when due.
  void Play(PassReading& reading, double shiftDays) {
    SourcePoint read;
    // `read` holds a point still to send: one whose wait a jump cut short, where one landed, or
    // the first inside a window of time.
    bool waited = reading.start.has_value();
    if (waited) read = std::move(*reading.start);
    reading.start.reset();
    std::optional<double> position;  // the time stamp of the point sent last
    while (waited || !reading.source->AtEnd()) {
      p_.pacing.Held(p_.timer.HoldWhilePaused(p_.control, p_.steering));
      if (!Going()) break;
      if (JumpAsked() && !Jump(reading, shiftDays, read, waited, position)) break;
      SourceRead record = SourceRead::Point;
      if (!waited) record = reading.source->Next(read);
      waited = false;
      PointCycles& cycles = *reading.cycles;
      std::optional<uint32_t> sentAt;
      if (record == SourceRead::Point) {
        if (p_.plan.window && p_.plan.window(read) == InWindow::After) break;
        const DuePoint due = cycles.Take(read);
        span_.Note(due);
        if (timed_ && due.sends &&
            !p_.pacing.BeforePoint(due.scheduled, due.timeFromClock, p_.timer)) {
          if (JumpAsked() && Going()) {
            waited = true;  // the jump goes from the point sent last
            continue;
          }
          break;  // stopped while it waited: the point is not sent
        }
        const Epoch epoch{read.vessel, &read, &cycles.Build(reading.source.get()),
                          reading.points + 1};
        sentAt = Send(epoch);
        if (p_.timer.Superseded()) break;
        if (p_.traffic) p_.traffic->After(epoch, p_.output);
        position = read.point.time;
        ++reading.points;
        ++reading.sent;
      } else if (record == SourceRead::NoPoint && p_.forms.passThrough &&
                 !read.recordedSentences.empty()) {
        // A log's epoch without a fix goes through too, at once: nothing to schedule it by.
        cycles.Take(read);
        sentAt = Send({read.vessel, nullptr, &cycles.Build()});
        if (p_.timer.Superseded()) break;
      }
      p_.timer.Dispatch();
      if (p_.timer.Superseded()) break;
      p_.pacing.AfterLine(sentAt, p_.timer);
      if (p_.timer.Superseded()) break;
    }
  }

  // Makes the jump asked for from `position` (or, before any point was sent, from the point
  // `waited` says `read` holds) and puts the point it lands on into `read`, `waited` then true.
  // False when the pass is to end: no point to land on, or a stop ended the reading.
  bool Jump(PassReading& reading, double shiftDays, SourcePoint& read, bool& waited,
            std::optional<double> position) {
    const double seconds = p_.steering->JumpAsked();
    p_.steering->JumpMade();
    std::optional<SourcePoint> held;
    if (waited) held = read;
    if (!position && held) position = held->point.time;
    if (!position) return true;  // nothing sent, nothing waited for: nowhere to jump from
    // A millisecond short of the target: a stamp's last bits do not carry a jump a point further.
    const double target = *position + (seconds - kJumpTolerance) / kSecondsPerDay;
    if (seconds < 0) {
      // Back: the pass is read anew from its start, as far as the target.
      reading.source->Close();
      Open(reading, shiftDays);
      if (!SkipToStart(reading)) return false;
      held = std::move(reading.start);
      reading.start.reset();
    }
    // Each point is held until the next one is read, so that the last one is there to land on.
    SourcePoint next;
    int64_t reads = 0;
    while (!held || held->point.time < target) {
      SourceRead record = SourceRead::End;
      while (!reading.source->AtEnd()) {
        record = reading.source->Next(next);
        if (record == SourceRead::Point) break;
        if ((++reads & 1023) == 0 && p_.control.StopRequested()) return false;
      }
      if (record != SourceRead::Point) break;  // past the last point: it is where the jump lands
      if (held) {
        reading.cycles->Pass(*held);
        ++reading.points;
      } else {
        held.emplace();
      }
      std::swap(*held, next);
      if ((++reads & 1023) == 0 && p_.control.StopRequested()) return false;
    }
    if (!held) return false;
    read = std::move(*held);
    waited = true;
    p_.pacing.Restart();
    p_.output.Jumped();
    if (p_.traffic) p_.traffic->Jumped();
    return true;
  }

  // Hands the epoch's cycle to the outputs with the pace's pause between its two parts; answers
  // when the last part was handed over. A newer run taking over in the pause ends the cycle.
  std::optional<uint32_t> Send(Epoch epoch) {
    const Cycle& cycle = *epoch.cycle;
    std::optional<uint32_t> sentAt;
    epoch.dropped = cycle.count > 0 && p_.dropsCycle && p_.dropsCycle();
    if (cycle.beforePause > 0) {
      if (timed_) sentAt = p_.timer.Now();
      if (!epoch.dropped) p_.output.Send(epoch, CyclePart::BeforePause);
    }
    if (cycle.count > cycle.beforePause) {
      if (timed_) {
        p_.pacing.BetweenSentences(*sentAt, p_.timer);
        if (p_.timer.Superseded()) return sentAt;
        sentAt = p_.timer.Now();
      }
      if (!epoch.dropped) p_.output.Send(epoch, CyclePart::AfterPause);
    }
    p_.output.Done(epoch);
    return sentAt;
  }

  RunParts& p_;
  const SourceOpener& open_;
  const bool timed_;
  StampSpan span_;
};

}  // namespace

RunSummary ReplayPoints(const SourceOpener& open, RunParts& parts) {
  return Replayer(parts, open).Run();
}
