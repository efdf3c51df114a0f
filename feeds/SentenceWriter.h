#pragma once
// A queue of whole sentences written one after the other to one stream (a TCP client, a serial
// port, a pseudo-terminal). It holds at most `limit` bytes: what does not fit is refused whole,
// and the owner decides whether that drops the sentence or the consumer.
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "feeds/AsioHeaders.h"
#include "feeds/HandOver.h"  // SharedSentence

template <class Stream>
class SentenceWriter {
 public:
  using Clock = std::chrono::steady_clock;
  using ErrorHandler = std::function<void(const asio::error_code&)>;
  using IdleHandler = std::function<void()>;

  SentenceWriter(Stream& stream, std::size_t limit, ErrorHandler onError, IdleHandler onIdle = {})
      : stream_(stream), limit_(limit), onError_(std::move(onError)), onIdle_(std::move(onIdle)) {}

  // False when the sentence would take the queue over its limit, or the stream has failed.
  bool Push(SharedSentence sentence) {
    if (failed_ || queuedBytes_ + sentence->size() > limit_) return false;
    queuedBytes_ += sentence->size();
    queue_.push_back(std::move(sentence));
    if (queue_.size() == 1) {
      lastProgress_ = Clock::now();
      WriteFront();
    }
    return true;
  }

  bool Idle() const { return queue_.empty() || failed_; }
  std::size_t QueuedBytes() const { return queuedBytes_; }
  // Sentences not yet written out (those of a write under way included).
  std::size_t QueuedCount() const { return queue_.size(); }
  // When the last write finished, or queued data began waiting: how long the consumer is stuck.
  Clock::time_point LastProgress() const { return lastProgress_; }

 private:
  // What is queued goes out together, copied into one buffer: one system call for a backlog
  // instead of one per sentence, which matters most where each call is costly (Wine).
  void WriteFront() {
    auto batch = std::make_shared<std::string>();
    std::size_t count = 0;
    for (const auto& sentence : queue_) {
      if (count > 0 && batch->size() + sentence->size() > kMaxBatchBytes) break;
      *batch += *sentence;
      ++count;
    }
    // The batch is kept alive by the handler: the stream may be closed while a write pends.
    asio::async_write(stream_, asio::buffer(*batch),
                      [this, batch, count, alive = std::weak_ptr<int>(alive_)](
                          const asio::error_code& error, std::size_t) {
                        if (alive.expired()) return;
                        Written(error, count);
                      });
  }

  void Written(const asio::error_code& error, std::size_t count) {
    if (error) {
      failed_ = true;
      queue_.clear();
      queuedBytes_ = 0;
      onError_(error);
      return;
    }
    lastProgress_ = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
      queuedBytes_ -= queue_.front()->size();
      queue_.pop_front();
    }
    if (!queue_.empty()) {
      WriteFront();
    } else if (onIdle_) {
      onIdle_();
    }
  }

  static constexpr std::size_t kMaxBatchBytes = 64 * 1024;
  Stream& stream_;
  std::size_t limit_;
  ErrorHandler onError_;
  IdleHandler onIdle_;
  std::deque<SharedSentence> queue_;
  std::size_t queuedBytes_ = 0;
  bool failed_ = false;
  Clock::time_point lastProgress_ = Clock::now();
  // Handlers still pending when the writer is destroyed see it gone and do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
