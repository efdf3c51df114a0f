#include "web/RunFollower.h"

namespace {

// How long an unpaced run waits for a page that takes nothing.
constexpr std::chrono::seconds kRoomLimit(10);

}  // namespace

void RunFollower::Start(int64_t total, std::string pace, ReplayObserver* next, bool unpaced) {
  unpaced_ = unpaced;
  total_ = total;
  pace_ = std::move(pace);
  next_ = next == this ? nullptr : next;
  cycle_.clear();
}

void RunFollower::Send(const SentenceTexts& sentence, SentenceKind) {
  const std::string& text = sentence.In(SentenceForm::Standard);
  if (!text.empty()) cycle_.push_back(text);
}

void RunFollower::PointDone(int64_t pointInPass) {
  // A cycle dropped as a receiver drops one sent nothing: no fix.
  if (!cycle_.empty()) {
    // With no page there, the text is made only if one joins before the next fix.
    hub_.Fix([n = pointInPass, total = total_, pace = pace_, sentences = std::move(cycle_)] {
      return FixEventText(n, total, pace, sentences);
    });
    cycle_.clear();
    if (unpaced_) hub_.WaitForRoom(kRoomLimit);
  }
  if (next_) next_->PointDone(pointInPass);
}

void RunFollower::Jumped() {
  if (next_) next_->Jumped();
}

void RunFollower::PointRead(const TrackPoint& point) {
  hub_.AddPoint(ToMicroDegrees(point.latitude, point.longitude));
}
