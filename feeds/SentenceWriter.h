#pragma once
// A queue of whole sentences written one after the other to one stream (a serial port, a
// pseudo-terminal). It holds at most `limit` bytes: what does not fit is refused whole, and the
// owner decides whether that drops the sentence or the consumer. It is a sentence log with one
// reader, so it writes as a TCP client is written to: the same batches, the same bound.
#include <functional>
#include <string>

#include "feeds/SentenceLog.h"

template <class Stream>
class SentenceWriter {
 public:
  using Clock = typename LogWriter<Stream>::Clock;
  using ErrorHandler = typename LogWriter<Stream>::ErrorHandler;
  using IdleHandler = typename LogWriter<Stream>::Handler;

  SentenceWriter(Stream& stream, std::size_t limit, ErrorHandler onError, IdleHandler onIdle = {})
      : limit_(limit),
        onError_(std::move(onError)),
        writer_(
            stream, log_, limit,
            [this](const asio::error_code& error) {
              log_.DropBefore(log_.End());
              onError_(error);
            },
            [this] { log_.DropBefore(writer_.Place()); }, std::move(onIdle)) {}
  // Its handlers hold `this`.
  SentenceWriter(const SentenceWriter&) = delete;
  SentenceWriter& operator=(const SentenceWriter&) = delete;

  // False when the sentence would take the queue over its limit, or the stream has failed.
  bool Push(SharedSentence sentence) {
    if (writer_.Failed() || QueuedBytes() + sentence->size() > limit_) return false;
    log_.Append(std::move(sentence));
    return writer_.Appended();
  }

  bool Idle() const { return writer_.Idle(); }
  std::size_t QueuedBytes() const {
    return static_cast<std::size_t>(log_.BytesFrom(writer_.Place()));
  }
  // Sentences not yet written out (those of a write under way included).
  std::size_t QueuedCount() const { return static_cast<std::size_t>(log_.End() - writer_.Place()); }
  // When the last write finished, or queued data began waiting: how long the consumer is stuck.
  Clock::time_point LastProgress() const { return writer_.LastProgress(); }

 private:
  SentenceLog log_;
  std::size_t limit_;
  ErrorHandler onError_;
  LogWriter<Stream> writer_;  // last: its handlers use the log
};
