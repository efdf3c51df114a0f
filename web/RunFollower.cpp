#include "web/RunFollower.h"

#include <algorithm>
#include <utility>

#include "nmea/PointCycle.h"
#include "nmea/StandardSentences.h"
#include "web/EventTexts.h"
#include "web/PageFix.h"

void RunFollower::Start(int64_t total, std::string pace, const ReceiverChoice& receiver,
                        bool unpaced, std::string runEvent) {
  runEvent_ = std::move(runEvent);
  run_.reset();
  told_ = false;
  unpaced_ = unpaced;
  countTotal_ = nullptr;
  total_ = total;
  pace_ = std::move(pace);
  receiver_ = receiver;
  points_.clear();
  heldNewer_ = false;
}

void RunFollower::Start(std::function<int64_t()> total, const ReceiverChoice& receiver,
                        bool unpaced, RunInfo run) {
  Start(0, run.pace, receiver, unpaced, {});
  countTotal_ = std::move(total);
  run_ = std::move(run);
}

int64_t RunFollower::Total() {
  if (countTotal_) {
    total_ = countTotal_();
    countTotal_ = nullptr;
  }
  return total_;
}

void RunFollower::Tell() {
  if (told_) return;
  told_ = true;
  if (!run_) {
    hub_.StartRun(std::move(runEvent_), unpaced_);
    return;
  }
  hub_.StartRun(
      [this] {
        run_->total = Total();
        return RunEventText(*run_);
      },
      unpaced_);
}

void RunFollower::End(bool finished, std::string endEvent) {
  if (!told_ && !finished) return;
  Tell();
  TellHeld();
  hub_.AddPoints(points_);
  hub_.End(std::move(endEvent));
}

void RunFollower::Send(const Epoch&, CyclePart) { Tell(); }

bool RunFollower::Tells(const Epoch& epoch) {
  // A cycle dropped as a receiver drops one sent nothing: no fix; nor did a point left out as
  // too long for a sentence, or a log's epoch without a point.
  if (epoch.dropped || !epoch.read) return false;
  if (epoch.Fix()) return true;
  // Without the fix, a log's sentences as recorded; without them, a point the standard form
  // left out.
  bool any = false;
  const auto look = [&any](const std::string&, SentenceKind) { any = true; };
  epoch.ForEach(SentenceForm::Standard, CyclePart::BeforePause, look);
  epoch.ForEach(SentenceForm::Standard, CyclePart::AfterPause, look);
  return any;
}

void RunFollower::Keep(const Epoch& epoch, Latest& into) {
  const ReceiverFix* fix = epoch.Fix();
  into.n = epoch.pointInPass;
  into.hasFix = fix != nullptr;
  into.sentenceCount = 0;
  if (fix) {
    into.fix = *fix;
    // The texts it points to are the cycle's.
    into.fix.position = kNoPositionFields;
    into.fix.sky = nullptr;
    return;
  }
  const auto keep = [&into](const std::string& text, SentenceKind) {
    if (into.sentenceCount == into.sentences.size()) into.sentences.emplace_back();
    into.sentences[into.sentenceCount++].assign(text);
  };
  epoch.ForEach(SentenceForm::Standard, CyclePart::BeforePause, keep);
  epoch.ForEach(SentenceForm::Standard, CyclePart::AfterPause, keep);
  into.read = *epoch.read;
}

void RunFollower::Done(const Epoch& epoch) {
  Tell();
  if (unpaced_ && !hub_.Watched()) {
    // No page to take it: the hub hears of it once one is there, or at the end.
    if (Tells(epoch)) {
      Keep(epoch, held_);
      heldNewer_ = true;
    }
    return;
  }
  if (!Tells(epoch)) {
    TellHeld();
    return;
  }
  heldNewer_ = false;
  hub_.Fix(*this, points_, [&] { Keep(epoch, latest_); });
}

void RunFollower::TellHeld() {
  if (!heldNewer_) return;
  heldNewer_ = false;
  hub_.Fix(*this, points_, [this] {
    std::swap(latest_, held_);
    return true;
  });
}

std::string RunFollower::FixText() {
  if (!latest_.hasFix) {
    const std::vector<std::string> sentences(
        latest_.sentences.begin(),
        latest_.sentences.begin() + static_cast<ptrdiff_t>(latest_.sentenceCount));
    return FixEventText(latest_.n, Total(), pace_, PageFixOf(latest_.read), sentences);
  }
  // The fix's sky and sentences as the standard form has them, by the same writers. Its texts
  // are the follower's own: the run's, which the kept fix pointed into, may be gone by now (a
  // fix made at the run's end).
  ReceiverFix fix = latest_.fix;
  fix.talker = receiver_.talker;
  std::string position;
  if (fix.located) {
    TrackPoint place;
    place.latitude = fix.latitude;
    place.longitude = fix.longitude;
    WriteStandardPositionFields(position, place);
    fix.position = position;
  }
  Sky sky;
  if (receiver_.NeedsSky()) {
    sky = SkyOfFix(fix, receiver_.maskDegrees, receiver_.Has(ReceiverSentence::Gsv));
    fix.sky = &sky;
  }
  std::vector<std::string> sentences;
  WriteReceiverCycle(receiver_, fix, [&sentences](SentenceKind) -> std::string& {
    return sentences.emplace_back();
  });
  return FixEventText(latest_.n, Total(), pace_, PageFixOf(fix, receiver_), sentences);
}

void RunFollower::PointRead(int, const TrackPoint& point) {
  Tell();
  points_.push_back(ToMicroDegrees(point.latitude, point.longitude));
  if (points_.size() >= kPointsPerEvent) hub_.AddPoints(points_);
}
