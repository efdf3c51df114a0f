#include "web/RunFollower.h"

void RunFollower::Start(int64_t total, std::string pace, ReplayObserver* next) {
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
    hub_.Fix(FixEventText(pointInPass, total_, pace_, cycle_));
    cycle_.clear();
  }
  if (next_) next_->PointDone(pointInPass);
}

void RunFollower::Jumped() {
  if (next_) next_->Jumped();
}

void RunFollower::PointRead(const TrackPoint& point) {
  hub_.AddPoint(ToMicroDegrees(point.latitude, point.longitude));
}
