#include "feeds/HandOver.h"

HandOver::Pushed HandOver::Push(std::string_view sentence) {
  {
    std::lock_guard lock(mutex_);
    if (bytes_ + sentence.size() > limit_) return Pushed::Refused;
  }
  // Copied outside the lock: only the caller's thread pushes, so the room found stays there.
  return Queue(std::make_shared<const std::string>(sentence), 1);
}

HandOver::Pushed HandOver::PushJoined(std::span<const std::string_view> sentences,
                                      std::size_t& refused) {
  std::size_t room = 0;
  {
    std::lock_guard lock(mutex_);
    room = limit_ - bytes_;
  }
  std::size_t joinedBytes = 0;
  std::size_t kept = 0;
  for (const std::string_view sentence : sentences) {
    if (joinedBytes + sentence.size() <= room) {
      joinedBytes += sentence.size();
      ++kept;
    }
  }
  refused = sentences.size() - kept;
  if (kept == 0) return Pushed::Refused;
  std::string joined;
  joined.reserve(joinedBytes);
  std::size_t used = 0;
  for (const std::string_view sentence : sentences) {
    if (used + sentence.size() <= room) {
      joined += sentence;
      used += sentence.size();
    }
  }
  return Queue(std::make_shared<const std::string>(std::move(joined)), kept);
}

HandOver::Pushed HandOver::Queue(SharedSentence entry, std::size_t sentences) {
  std::lock_guard lock(mutex_);
  bytes_ += entry->size();
  sentences_ += sentences;
  waiting_.push_back(std::move(entry));
  return waiting_.size() == 1 ? Pushed::First : Pushed::Queued;
}

std::vector<SharedSentence> HandOver::TakeAll() {
  std::vector<SharedSentence> taken;
  std::lock_guard lock(mutex_);
  taken.swap(waiting_);
  bytes_ = 0;
  sentences_ = 0;
  return taken;
}

std::size_t HandOver::Count() const {
  std::lock_guard lock(mutex_);
  return sentences_;
}
