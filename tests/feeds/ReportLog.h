#pragma once
// Collects a feed's notices, which arrive on the feed's thread, and lets a test wait for them.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "feeds/Feed.h"

// Which notices a test waits for or counts.
using NoticeMatch = std::function<bool(const FeedNotice&)>;

template <class What>
NoticeMatch Said() {
  return [](const FeedNotice& n) { return std::holds_alternative<What>(n.what); };
}

inline NoticeMatch Left(ClientLeft::Why why) {
  return [why](const FeedNotice& n) {
    const auto* left = std::get_if<ClientLeft>(&n.what);
    return left != nullptr && left->why == why;
  };
}

// A line for a failure message: the kind of notice and its values.
inline std::string Described(const FeedNotice& notice) {
  return std::visit(
      [](const auto& n) -> std::string {
        using T = std::decay_t<decltype(n)>;
        // Fields differ between notice types, so the branches are chosen at compile time:
        // n.endpoint is compiled just for types that have it.
        if constexpr (std::is_same_v<T, FeedOpened>) return "opened " + n.endpoint;
        if constexpr (std::is_same_v<T, ClientConnected>) return "connected " + n.client;
        if constexpr (std::is_same_v<T, ClientLeft>) {
          return "left " + n.client + " why " + std::to_string(static_cast<int>(n.why));
        }
        if constexpr (std::is_same_v<T, AcceptFailing>) return "accept failing " + n.reason;
        if constexpr (std::is_same_v<T, AcceptingAgain>) return "accepting again";
        if constexpr (std::is_same_v<T, SentencesDropped>) {
          return "dropped " + std::to_string(n.dropped) + " of " + std::to_string(n.sent) + " on " +
                 n.endpoint;
        }
        if constexpr (std::is_same_v<T, OutputFailed>)
          return "failed " + n.endpoint + ": " + n.reason;
      },
      notice.what);
}

class ReportLog {
 public:
  FeedReport Report() {
    // The callback keeps a plain pointer to this log, so the log must outlive the feed; declaring
    // it before the feed ensures that.
    return [this](const FeedNotice& notice) {
      std::lock_guard lock(mutex_);
      notices_.push_back(notice);
      changed_.notify_all();
    };
  }

  // Waits (generously) until `count` notices match; false if they never come.
  bool WaitFor(const NoticeMatch& match, std::size_t count = 1,
               std::chrono::seconds bound = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    // Recounts the whole record on each wake-up, so notices that came before the call count too.
    // The predicate runs with the mutex held and must not call this log's locking methods.
    return changed_.wait_for(lock, bound, [&] { return CountLocked(match) >= count; });
  }

  std::size_t Count(const NoticeMatch& match) {
    std::lock_guard lock(mutex_);
    return CountLocked(match);
  }

  std::vector<FeedNotice> Notices() {
    std::lock_guard lock(mutex_);
    return notices_;
  }

  std::string All() {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const auto& n : notices_) all += Described(n) + "\n";
    return all;
  }

 private:
  // The caller must already hold mutex_; locking it again here would deadlock.
  std::size_t CountLocked(const NoticeMatch& match) const {
    return static_cast<std::size_t>(std::count_if(notices_.begin(), notices_.end(), match));
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FeedNotice> notices_;
};

// Numbered sentences of the usual length, each ending in "\r\n".
inline std::string NumberedSentence(int n) {
  std::string body = "$GPTST," + std::to_string(n) + ",";
  // Padding to 70 makes each sentence 75 bytes with its ending, so tests can divide a stream's
  // size by it. The number starts at offset 7, where they read it back.
  body.resize(70, 'x');
  return body + "*00\r\n";
}

// Both ends are included: 1 to 50 gives 50 sentences, 3750 bytes.
inline std::string NumberedStream(int first, int last) {
  std::string all;
  for (int n = first; n <= last; ++n) all += NumberedSentence(n);
  return all;
}

// Sentences first to last handed over `batch` at a time, as the replay hands a cycle's part;
// a batch of 1 is Send itself.
inline void SendNumbered(Feed& feed, int first, int last, int batch = 1) {
  for (int n = first; n <= last; n += batch) {
    const int end = std::min(n + batch - 1, last);
    if (batch == 1) {
      feed.Send(NumberedSentence(n));
      continue;
    }
    std::vector<std::string> texts;
    for (int i = n; i <= end; ++i) texts.push_back(NumberedSentence(i));
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    feed.SendBatch(lines);
  }
}
