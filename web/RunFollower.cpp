#include "web/RunFollower.h"

#include <algorithm>
#include <optional>

#include "web/EventTexts.h"
#include "web/PageFix.h"

namespace {

// What the fix event needs of an epoch, kept until a page asks for the event's text: with no
// page there, the text is made only if one joins before the next fix.
struct FixSnapshot {
  std::optional<ReceiverFix> fix;  // none: a log's point sent as recorded
  Sky sky;
  std::optional<SourcePoint> read;
  std::vector<std::string> sentences;
};

}  // namespace

void RunFollower::Start(int64_t total, std::string pace, const ReceiverChoice& receiver,
                        bool unpaced, std::string runEvent) {
  runEvent_ = std::move(runEvent);
  told_ = false;
  unpaced_ = unpaced;
  waitLeft_ = budget_;
  total_ = total;
  pace_ = std::move(pace);
  receiver_ = receiver;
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

void RunFollower::Send(const Epoch&, CyclePart) { Tell(); }

void RunFollower::Done(const Epoch& epoch) {
  Tell();
  // A cycle dropped as a receiver drops one sent nothing: no fix; nor did a point left out as
  // too long for a sentence, or a log's epoch without a point.
  if (epoch.dropped || !epoch.read) return;
  FixSnapshot snapshot;
  epoch.ForEach(SentenceForm::Standard, CyclePart::BeforePause,
                [&](const std::string& text, SentenceKind) { snapshot.sentences.push_back(text); });
  epoch.ForEach(SentenceForm::Standard, CyclePart::AfterPause,
                [&](const std::string& text, SentenceKind) { snapshot.sentences.push_back(text); });
  if (snapshot.sentences.empty()) return;
  if (const ReceiverFix* fix = epoch.Fix()) {
    snapshot.fix = *fix;
    snapshot.fix->position = {};  // the text it points into is the cycle's
    if (fix->sky) snapshot.sky = *fix->sky;
  } else {
    snapshot.read = *epoch.read;
  }
  hub_.Fix([n = epoch.pointInPass, total = total_, pace = pace_, receiver = receiver_,
            snapshot = std::move(snapshot)]() mutable {
    PageFix page;
    if (snapshot.fix) {
      if (snapshot.fix->sky) snapshot.fix->sky = &snapshot.sky;
      page = PageFixOf(*snapshot.fix, receiver);
    } else {
      page = PageFixOf(*snapshot.read);
    }
    return FixEventText(n, total, pace, page, snapshot.sentences);
  });
  if (unpaced_) WaitForPages();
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

void RunFollower::PointRead(int, const TrackPoint& point) {
  Tell();
  hub_.AddPoint(ToMicroDegrees(point.latitude, point.longitude));
}
