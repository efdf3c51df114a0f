#include "feeds/FeedBase.h"

void FeedBase::Close() {
  if (closed_) return;
  closed_ = true;
  std::promise<void> drained;
  std::future<void> done = drained.get_future();
  asio::post(io_.Context(), [this, &drained] {
    closing_ = true;
    drained_ = &drained;
    BeginClose();
    CheckDrained();
  });
  done.wait_for(kFlushBound);
  // The promise stays alive until the thread has stopped, so a late CheckDrained is harmless.
  io_.Stop();
  EndClose();
}

void FeedBase::CheckDrained() {
  if (drained_ != nullptr && Drained()) {
    drained_->set_value();
    drained_ = nullptr;
  }
}
