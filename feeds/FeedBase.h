#pragma once
// What every feed shares: its I/O thread, its report, its count of dropped sentences, and a
// Close() that lets queued sentences go out within a bound before the thread stops.
#include <atomic>
#include <chrono>
#include <future>

#include "feeds/Feed.h"
#include "feeds/IoThread.h"
#include "feeds/SentenceWriter.h"

class FeedBase : public Feed {
 public:
  explicit FeedBase(FeedReport report) : report_(std::move(report)) {}

  void Send(std::string_view sentence) final {
    auto shared = std::make_shared<const std::string>(sentence);
    asio::post(io_.Context(), [this, shared] { Deliver(shared); });
  }

  void Close() final;
  std::uint64_t Dropped() const final { return dropped_; }

 protected:
  static constexpr auto kFlushBound = std::chrono::seconds(2);

  // On the I/O thread: hand one sentence to the consumer(s).
  virtual void Deliver(const SharedSentence& sentence) = 0;
  // On the I/O thread, when Close() begins: stop taking new consumers.
  virtual void BeginClose() {}
  // On the I/O thread: nothing left queued.
  virtual bool Drained() const = 0;
  // On the caller's thread, after the I/O thread has stopped: release handles, report.
  virtual void EndClose() {}

  // Writers call this when they run empty, so Close() returns as soon as all is out.
  void CheckDrained();
  void Say(const std::string& notice) const {
    if (report_) report_(notice);
  }

  IoThread io_;
  std::atomic<std::uint64_t> dropped_{0};
  bool closing_ = false;  // I/O thread only

 private:
  FeedReport report_;
  bool closed_ = false;
  std::promise<void>* drained_ = nullptr;
};
