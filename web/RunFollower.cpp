#include "web/RunFollower.h"

#include <algorithm>

void RunFollower::Start(int64_t total, std::string pace, ReplayObserver* next, bool unpaced,
                        std::string runEvent) {
  runEvent_ = std::move(runEvent);
  told_ = false;
  unpaced_ = unpaced;
  waitLeft_ = budget_;
  total_ = total;
  pace_ = std::move(pace);
  next_ = next == this ? nullptr : next;
  cycle_.clear();
}

void RunFollower::Tell() {
  if (told_) return;
  told_ = true;
  hub_.StartRun(std::move(runEvent_));
}

void RunFollower::End(bool finished, std::string endEvent) {
  if (!told_ && !finished) return;
  Tell();
  hub_.End(std::move(endEvent));
}

void RunFollower::Send(const SentenceTexts& sentence, SentenceKind) {
  Tell();
  const std::string& text = sentence.In(SentenceForm::Standard);
  if (!text.empty()) cycle_.push_back(text);
}

void RunFollower::PointDone(int64_t pointInPass) {
  Tell();
  // A cycle dropped as a receiver drops one sent nothing: no fix.
  if (!cycle_.empty()) {
    // With no page there, the text is made only if one joins before the next fix.
    hub_.Fix([n = pointInPass, total = total_, pace = pace_, sentences = std::move(cycle_)] {
      return FixEventText(n, total, pace, sentences);
    });
    cycle_.clear();
    if (unpaced_) WaitForPages();
  }
  if (next_) next_->PointDone(pointInPass);
}

void RunFollower::WaitForPages() {
  const auto start = std::chrono::steady_clock::now();
  const bool roomy =
      hub_.WaitForRoom(std::chrono::duration_cast<std::chrono::milliseconds>(waitLeft_));
  waitLeft_ = std::max(waitLeft_.zero(), waitLeft_ - (std::chrono::steady_clock::now() - start));
  if (roomy) return;
  // The budget is spent and the pages behind are dropped: from here on the pages keep up or
  // are dropped as in a paced run.
  unpaced_ = false;
  if (gaveUp_) gaveUp_();
}

void RunFollower::Jumped() {
  if (next_) next_->Jumped();
}

void RunFollower::PointRead(const TrackPoint& point) {
  Tell();
  hub_.AddPoint(ToMicroDegrees(point.latitude, point.longitude));
}
