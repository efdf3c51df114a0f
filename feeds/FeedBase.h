#pragma once
// What every feed shares: its I/O thread, the bounded hand-over of sentences to it, its report,
// its count of dropped sentences, its failure, and a Close() that lets queued sentences go out
// within a bound before the thread stops.
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include "feeds/Feed.h"
#include "feeds/HandOver.h"
#include "feeds/IoThread.h"
#include "feeds/SentenceWriter.h"

class FeedBase : public Feed {
 public:
  // `kind` tells the host which feed reports.
  FeedBase(FeedKind kind, FeedReport report) : kind_(kind), report_(std::move(report)) {}

  void Send(std::string_view sentence) final;
  void SendBatch(std::span<const std::string_view> sentences) final;
  void Close() final;
  std::uint64_t Dropped() const final { return dropped_; }
  bool Failed() const final { return failed_; }

 protected:
  static constexpr auto kFlushBound = std::chrono::seconds(2);

  // On the I/O thread: hand one sentence to the consumer(s); with JoinBatches(), a batch's
  // sentences joined.
  virtual void Deliver(const SharedSentence& sentence) = 0;
  // On the I/O thread: all that was taken from the hand-over at once, in order. A feed may hand
  // it to its consumers together; by default, one Deliver each.
  virtual void DeliverTaken(const std::vector<SharedSentence>& taken) {
    for (const SharedSentence& sentence : taken) Deliver(sentence);
  }
  // On the I/O thread, when Close() begins: stop taking new consumers.
  virtual void BeginClose() {}
  // On the I/O thread: nothing left queued.
  virtual bool Drained() const = 0;
  // On the caller's thread, after the I/O thread has stopped: release handles. Answers the
  // sentences still queued that will never go.
  virtual std::size_t EndClose() { return 0; }

  // Writers call this when they run empty, so Close() returns as soon as all is out.
  void CheckDrained();
  // A batch reaches Deliver as one text and wakes the I/O thread once: for a feed whose cost
  // is in its writes, not in the bytes (many TCP clients). The others keep one Deliver a
  // sentence (UDP's datagram each, the serial line's drop of whole sentences).
  void JoinBatches() { joinsBatches_ = true; }
  void Say(FeedNotice::What what) const {
    if (report_) report_({kind_, std::move(what)});
  }
  // The output has stopped for good: said once, as an error; nothing more goes to it.
  void FailForGood(const std::string& reason);

  IoThread io_;
  std::atomic<std::uint64_t> dropped_{0};
  bool closing_ = false;  // I/O thread only

 private:
  void DeliverWaiting();

  const FeedKind kind_;
  FeedReport report_;
  HandOver handOver_{kHandOverBytes};
  std::atomic<std::uint64_t> sent_{0};
  std::atomic<bool> failed_{false};
  bool closed_ = false;
  bool joinsBatches_ = false;
  std::promise<void>* drained_ = nullptr;
};
