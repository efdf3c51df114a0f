#include "run/ReplayEngine.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kSecondsPerDay = 86400.0;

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

class Replayer {
 public:
  explicit Replayer(RunParts& parts) : p_(parts), timed_(parts.pacing.Waits()) {}

  RunSummary Run(const SourceOpener& open) {
    RunSummary summary;
    double passShiftDays = 0;
    for (int pass = 0; p_.plan.passes == 0 || pass < p_.plan.passes; ++pass) {
      PointCycles cycles(p_.forms);
      cycles.SetTimeShift(pass * passShiftDays);
      const std::unique_ptr<PointSource> source = open();
      const int64_t points = Pass(*source, cycles);
      source->Close();
      if (pass == 0) {
        summary.pointsInTrack = points;
        summary.skipped = source->Skipped();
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
      }
    }
    return summary;
  }

 private:
  // False once the run is to end: a stop asked for, or a newer run that took over.
  bool Going() { return !p_.control.StopRequested() && !p_.timer.Superseded(); }

  // One pass; answers the number of points it read.
  int64_t Pass(PointSource& source, PointCycles& cycles) {
    int64_t points = 0;
    SourcePoint read;
    // The points before the start are read quickly and silently, the last of them as the
    // previous point of the first one sent. With a window of time, the first point inside it is
    // known only once read: it is then the first of the loop below.
    bool first = false;
    while ((points + 1 < p_.plan.fromPoint || p_.plan.window) && !source.AtEnd()) {
      const SourceRead record = source.Next(read);
      if (record == SourceRead::Point) {
        // Every point is shown to the window: its first settles where the window lies.
        const bool before = p_.plan.window && p_.plan.window(read) == InWindow::Before;
        if (points + 1 >= p_.plan.fromPoint && !before) {
          first = true;
          break;
        }
        cycles.Pass(read);
        ++points;
      }
      if ((points & 1023) == 0 && p_.control.StopRequested()) return points;
    }
    while (first || !source.AtEnd()) {
      p_.timer.HoldWhilePaused(p_.control);
      if (!Going()) break;
      std::optional<uint32_t> sentAt;
      const SourceRead record = first ? SourceRead::Point : source.Next(read);
      first = false;
      if (record == SourceRead::Point) {
        if (p_.plan.window && p_.plan.window(read) == InWindow::After) break;
        const DuePoint due = cycles.Take(read);
        span_.Note(due);
        if (timed_ && due.sends &&
            !p_.pacing.BeforePoint(due.scheduled, due.timeFromClock, p_.timer)) {
          break;  // stopped while it waited: the point is not sent
        }
        sentAt = Send(cycles.Build(&source));
        if (p_.timer.Superseded()) break;
        ++points;
        if (p_.observer) p_.observer->PointDone(points);
      } else if (record == SourceRead::NoPoint && p_.forms.passThrough &&
                 !read.recordedSentences.empty()) {
        // A log's epoch without a fix goes through too, at once: nothing to schedule it by.
        cycles.Take(read);
        sentAt = Send(cycles.Build());
        if (p_.timer.Superseded()) break;
      }
      p_.timer.Dispatch();
      if (p_.timer.Superseded()) break;
      p_.pacing.AfterLine(sentAt, p_.timer);
      if (p_.timer.Superseded()) break;
    }
    return points;
  }

  // Hands the cycle's sentences to the sink with the pace's pause between its two parts;
  // answers when the last was handed over. A newer run taking over in the pause ends the cycle.
  std::optional<uint32_t> Send(const Cycle& cycle) {
    std::optional<uint32_t> sentAt;
    const bool dropped = cycle.count > 0 && p_.dropsCycle && p_.dropsCycle();
    for (int i = 0; i < cycle.count; ++i) {
      if (i == cycle.beforePause && timed_) {
        p_.pacing.BetweenSentences(*sentAt, p_.timer);
        if (p_.timer.Superseded()) break;
      }
      if (timed_) sentAt = p_.timer.Now();
      if (!dropped) p_.sink.Send(*cycle.sentences[i].texts, cycle.sentences[i].kind);
    }
    return sentAt;
  }

  RunParts& p_;
  const bool timed_;
  StampSpan span_;
};

}  // namespace

RunSummary ReplayPoints(const SourceOpener& open, RunParts& parts) {
  return Replayer(parts).Run(open);
}
