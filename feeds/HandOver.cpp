#include "feeds/HandOver.h"

HandOver::Pushed HandOver::Push(std::string_view sentence) {
  {
    std::lock_guard lock(mutex_);
    if (bytes_ + sentence.size() > limit_) return Pushed::Refused;
  }
  // Copied outside the lock: only the caller's thread pushes, so the room found stays there.
  auto copy = std::make_shared<const std::string>(sentence);
  std::lock_guard lock(mutex_);
  bytes_ += copy->size();
  waiting_.push_back(std::move(copy));
  return waiting_.size() == 1 ? Pushed::First : Pushed::Queued;
}

std::vector<SharedSentence> HandOver::TakeAll() {
  std::vector<SharedSentence> taken;
  std::lock_guard lock(mutex_);
  taken.swap(waiting_);
  bytes_ = 0;
  return taken;
}

std::size_t HandOver::Count() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}
