#pragma once
// The TCP server's sentences on their way to its clients, kept once for all of them. Each
// client writes from its own place in the log, and what every client has written leaves it: a
// hundred clients that lag cost a hundred places, not a hundred copies of their backlog. With
// one reader it is the queue of one stream (SentenceWriter). An entry of the TCP server's log is
// what was handed over at once (a part of a cycle, several sentences): a client that keeps up
// writes each entry with one call.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "feeds/AsioHeaders.h"
#include "feeds/HandOver.h"  // SharedSentence

class SentenceLog {
 public:
  using Index = std::uint64_t;

  void Append(SharedSentence sentence) {
    const std::uint64_t start = endOffset_;
    endOffset_ += sentence->size();
    entries_.push_back({std::move(sentence), start});
  }
  Index Begin() const { return first_; }
  Index End() const { return first_ + entries_.size(); }
  // The bytes from sentence i to the end.
  std::uint64_t BytesFrom(Index i) const {
    return i >= End() ? 0 : endOffset_ - entries_[i - first_].start;
  }
  // Appends to `batch` the sentences from i on that fit in `maxBytes`, the first one in any
  // case; answers how many.
  std::size_t CopyFrom(Index i, std::size_t maxBytes, std::string& batch) const {
    const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(i - first_);
    auto last = first;
    std::uint64_t bytes = 0;
    for (; last != entries_.end(); ++last) {
      const std::uint64_t with = bytes + last->sentence->size();
      if (last != first && with > maxBytes) break;
      bytes = with;
    }
    batch.reserve(batch.size() + static_cast<std::size_t>(bytes));
    for (auto it = first; it != last; ++it) batch += *it->sentence;
    return static_cast<std::size_t>(last - first);
  }
  // Entry i itself, when it is the only one a writer still needs: written as it is, uncopied.
  const std::string& At(Index i) const { return *entries_[i - first_].sentence; }
  // Forgets the sentences before i: every client has written them.
  void DropBefore(Index i) {
    if (i <= first_) return;
    const auto count = static_cast<std::ptrdiff_t>(std::min<Index>(i - first_, entries_.size()));
    entries_.erase(entries_.begin(), entries_.begin() + count);
    first_ += static_cast<Index>(count);
  }

 private:
  struct Entry {
    SharedSentence sentence;
    std::uint64_t start;  // where it begins in the stream of all
  };
  std::deque<Entry> entries_;
  Index first_ = 0;
  std::uint64_t endOffset_ = 0;
};

// Writes a log to one stream from the place it joined at, up to `limit` bytes behind its end:
// the one write loop of the feeds, for each TCP client and, over a log of its own, for the
// serial line and the pseudo-terminal (SentenceWriter).
template <class Stream>
class LogWriter {
 public:
  using Clock = std::chrono::steady_clock;
  using ErrorHandler = std::function<void(const asio::error_code&)>;
  using Handler = std::function<void()>;

  // `onProgress` (when given) follows every write (its place moved on), `onIdle` (when given) a
  // write that caught up.
  LogWriter(Stream& stream, const SentenceLog& log, std::size_t limit, ErrorHandler onError,
            Handler onProgress, Handler onIdle)
      : stream_(stream),
        log_(log),
        limit_(limit),
        onError_(std::move(onError)),
        onProgress_(std::move(onProgress)),
        onIdle_(std::move(onIdle)),
        next_(log.End()) {}

  // After the log grew: false when that takes this writer over its limit (it is then
  // let go) or its stream has failed.
  bool Appended() {
    if (failed_) return false;
    if (log_.BytesFrom(next_) > limit_) return false;
    if (!writing_) {
      lastProgress_ = Clock::now();
      if (!WroteAtOnce()) WriteFront();
    }
    return true;
  }

  // Writes nothing more, also when a write under way finishes well: its client has gone, and
  // the log no longer keeps its place.
  void Stop() { failed_ = true; }

  bool Failed() const { return failed_; }
  bool Idle() const { return failed_ || next_ >= log_.End(); }
  // The first sentence it still needs (one being written included).
  SentenceLog::Index Place() const { return failed_ ? log_.End() : next_; }
  // When the last write finished, or queued data began waiting: how long the consumer is stuck.
  Clock::time_point LastProgress() const { return lastProgress_; }

 private:
  // A stream its owner made non-blocking (a TCP client) is first written at once from the log
  // itself when only the newest entry waits, as it does for a client that keeps up: no copy,
  // no handler to run later, which is most of a write's cost with a thousand clients. Whatever
  // does not go at once goes the usual way.
  bool WroteAtOnce() {
    if constexpr (requires { stream_.non_blocking(); }) {
      if (next_ + 1 != log_.End() || !stream_.non_blocking()) return false;
      const std::string& entry = log_.At(next_);
      asio::error_code error;
      const std::size_t written = stream_.write_some(asio::buffer(entry), error);
      if (error || written < entry.size()) {
        WriteFront(error ? 0 : written);
        return true;
      }
      ++next_;
      if (onProgress_) onProgress_();
      if (onIdle_) onIdle_();
      return true;
    } else {
      return false;
    }
  }

  // What waits goes out together, copied into one buffer: one system call for a backlog instead
  // of one per sentence, which matters most where each call is costly (Wine). `skip` bytes of
  // the first entry are out already.
  void WriteFront(std::size_t skip = 0) {
    auto batch = std::make_shared<std::string>();
    const std::size_t count = log_.CopyFrom(next_, kMaxBatchBytes, *batch);
    batch->erase(0, skip);
    writing_ = true;
    // The batch is kept alive by the handler: the stream may be closed while a write pends.
    asio::async_write(stream_, asio::buffer(*batch),
                      [this, batch, count, alive = std::weak_ptr<int>(alive_)](
                          const asio::error_code& error, std::size_t) {
                        if (alive.expired()) return;
                        Written(error, count);
                      });
  }

  void Written(const asio::error_code& error, std::size_t count) {
    writing_ = false;
    if (failed_) return;
    if (error) {
      failed_ = true;
      onError_(error);
      return;
    }
    lastProgress_ = Clock::now();
    next_ += count;
    if (onProgress_) onProgress_();
    if (next_ < log_.End()) {
      WriteFront();
    } else if (onIdle_) {
      onIdle_();
    }
  }

  static constexpr std::size_t kMaxBatchBytes = 64 * 1024;
  Stream& stream_;
  const SentenceLog& log_;
  std::size_t limit_;
  ErrorHandler onError_;
  Handler onProgress_;
  Handler onIdle_;
  SentenceLog::Index next_;
  bool writing_ = false;
  bool failed_ = false;
  Clock::time_point lastProgress_ = Clock::now();
  // Handlers still pending when the writer is destroyed see it gone and do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
