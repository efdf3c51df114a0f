#include "feeds/FeedBase.h"

void FeedBase::Send(std::string_view sentence) {
  ++sent_;
  switch (handOver_.Push(sentence)) {
    case HandOver::Pushed::Refused:
      ++dropped_;
      break;
    case HandOver::Pushed::First:
      asio::post(io_.Context(), [this] { DeliverWaiting(); });
      break;
    case HandOver::Pushed::Queued:
      break;
  }
}

void FeedBase::SendBatch(std::span<const std::string_view> sentences) {
  if (!joinsBatches_) {
    Feed::SendBatch(sentences);
    return;
  }
  sent_ += sentences.size();
  std::size_t refused = 0;
  if (handOver_.PushJoined(sentences, refused) == HandOver::Pushed::First) {
    asio::post(io_.Context(), [this] { DeliverWaiting(); });
  }
  dropped_ += refused;
}

void FeedBase::DeliverWaiting() { DeliverTaken(handOver_.TakeAll()); }

void FeedBase::Close() {
  if (closed_) return;
  closed_ = true;
  std::promise<void> drained;
  std::future<void> done = drained.get_future();
  // Posted after every wake-up of the hand-over, so it runs once they have.
  asio::post(io_.Context(), [this, &drained] {
    closing_ = true;
    drained_ = &drained;
    BeginClose();
    CheckDrained();
  });
  done.wait_for(kFlushBound);
  // The promise stays alive until the thread has stopped, so a late CheckDrained is harmless.
  io_.Stop();
  // What the thread never took, or its writers never wrote, is lost too.
  dropped_ += handOver_.Count() + EndClose();
  if (dropped_ > 0) {
    Say(SentencesDropped{dropped_, sent_, Endpoint()});
  }
}

void FeedBase::FailForGood(const std::string& reason) {
  if (failed_.exchange(true)) return;
  Say(OutputFailed{Endpoint(), reason, true});
}

void FeedBase::CheckDrained() {
  if (drained_ != nullptr && Drained()) {
    drained_->set_value();
    drained_ = nullptr;
  }
}
