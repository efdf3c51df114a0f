#pragma once
// Collects a feed's notices, which arrive on the feed's thread, and lets a test wait for them.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "feeds/Feed.h"

class ReportLog {
 public:
  FeedReport Report() {
    return [this](const std::string& notice) {
      std::lock_guard lock(mutex_);
      notices_.push_back(notice);
      changed_.notify_all();
    };
  }

  // Waits (generously) until `count` notices contain `part`; false if they never come.
  bool WaitFor(const std::string& part, std::size_t count = 1,
               std::chrono::seconds bound = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return CountLocked(part) >= count; });
  }

  std::size_t Count(const std::string& part) {
    std::lock_guard lock(mutex_);
    return CountLocked(part);
  }

  std::string All() {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const auto& n : notices_) all += n + "\n";
    return all;
  }

 private:
  std::size_t CountLocked(const std::string& part) const {
    return static_cast<std::size_t>(std::count_if(notices_.begin(), notices_.end(), [&](auto& n) {
      return n.find(part) != std::string::npos;
    }));
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> notices_;
};

// Numbered sentences of the usual length, each ending in "\r\n".
inline std::string NumberedSentence(int n) {
  std::string body = "$GPTST," + std::to_string(n) + ",";
  body.resize(70, 'x');
  return body + "*00\r\n";
}

inline std::string NumberedStream(int first, int last) {
  std::string all;
  for (int n = first; n <= last; ++n) all += NumberedSentence(n);
  return all;
}
