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
  hub_.AddPoints(points_);
  hub_.End(std::move(endEvent));
}

void RunFollower::Send(const Epoch&, CyclePart) { Tell(); }

void RunFollower::Done(const Epoch& epoch) {
  Tell();
  // A cycle dropped as a receiver drops one sent nothing: no fix; nor did a point left out as
  // too long for a sentence, or a log's epoch without a point.
  if (epoch.dropped || !epoch.read) return;
  textCount_ = 0;
  const auto keep = [this](const std::string& text, SentenceKind) {
    if (textCount_ == texts_.size()) texts_.emplace_back();
    texts_[textCount_++].assign(text);
  };
  epoch.ForEach(SentenceForm::Standard, CyclePart::BeforePause, keep);
  epoch.ForEach(SentenceForm::Standard, CyclePart::AfterPause, keep);
  // Without the standard form, the fix alone; with it, a point it left out has neither.
  if (textCount_ == 0 && !epoch.Fix()) return;
  hub_.Fix(*this, points_, [&] {
    // The latest's texts change places with the ones just filled: no copy, and both keep
    // their storage for the next epochs.
    std::swap(latest_.sentences, texts_);
    latest_.sentenceCount = textCount_;
    latest_.n = epoch.pointInPass;
    const ReceiverFix* fix = epoch.Fix();
    latest_.hasFix = fix != nullptr;
    latest_.hasSky = fix && fix->sky;
    if (fix) {
      latest_.fix = *fix;
      latest_.fix.position = {};  // the text it points into is the cycle's
      if (const Sky* sky = fix->sky) {
        // Those in view only: the whole constellation's room is most of a fix to copy.
        std::copy_n(sky->inView.begin(), sky->inViewCount, latest_.sky.inView.begin());
        latest_.sky.inViewCount = sky->inViewCount;
        latest_.sky.usedCount = sky->usedCount;
        latest_.sky.dopKnown = sky->dopKnown;
        latest_.sky.pdop = sky->pdop;
        latest_.sky.hdop = sky->hdop;
        latest_.sky.vdop = sky->vdop;
      }
    } else {
      latest_.read = *epoch.read;
    }
  });
}

std::string RunFollower::FixText() {
  PageFix page;
  std::vector<std::string> sentences(
      latest_.sentences.begin(),
      latest_.sentences.begin() + static_cast<ptrdiff_t>(latest_.sentenceCount));
  if (latest_.hasFix && latest_.sentenceCount == 0) {
    // The run built the fix alone: its sky and sentences as the standard form has them.
    ReceiverFix fix = latest_.fix;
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
    WriteReceiverCycle(receiver_, fix, [&sentences](SentenceKind) -> std::string& {
      return sentences.emplace_back();
    });
    page = PageFixOf(fix, receiver_);
  } else if (latest_.hasFix) {
    latest_.fix.sky = latest_.hasSky ? &latest_.sky : nullptr;
    page = PageFixOf(latest_.fix, receiver_);
  } else {
    page = PageFixOf(latest_.read);
  }
  return FixEventText(latest_.n, Total(), pace_, page, sentences);
}

void RunFollower::PointRead(int, const TrackPoint& point) {
  Tell();
  points_.push_back(ToMicroDegrees(point.latitude, point.longitude));
  if (points_.size() >= kPointsPerEvent) hub_.AddPoints(points_);
}
