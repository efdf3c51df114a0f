#include "cli/Notices.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/StandardError.h"

namespace {

// About a thousand notices: far more than a run says while standard error is read.
constexpr std::size_t kQueuedBytes = 64 * 1024;

class NoticeWriter {
 public:
  NoticeWriter() {
    std::thread([this] { Run(); }).detach();
  }

  void Add(std::string line) {
    line += '\n';
    std::lock_guard lock(mutex_);
    if (dropped_ > 0 && Fits(kRoomForCount + line.size())) {
      lines_.push_back("(" + std::to_string(dropped_) +
                       " notices not shown: standard error did not take them)\n");
      bytes_ += lines_.back().size();
      dropped_ = 0;
    }
    if (!Fits(line.size())) {
      ++dropped_;
      return;
    }
    bytes_ += line.size();
    lines_.push_back(std::move(line));
    changed_.notify_all();
  }

  void Flush(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, bound, [this] { return lines_.empty() && !writing_; });
  }

 private:
  static constexpr std::size_t kRoomForCount = 100;

  bool Fits(std::size_t size) const { return bytes_ + size <= kQueuedBytes; }

  // Writes without the lock held, so a standard error that blocks holds up nobody but this
  // thread. It is never joined: at the program's end it may be waiting in a write.
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !lines_.empty(); });
      std::string line = std::move(lines_.front());
      lines_.pop_front();
      writing_ = true;
      lock.unlock();
      WriteStandardError(line);
      lock.lock();
      writing_ = false;
      bytes_ -= line.size();
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> lines_;
  std::size_t bytes_ = 0;  // of the lines queued and the one being written
  std::size_t dropped_ = 0;
  bool writing_ = false;
};

NoticeWriter& Writer() {
  // Never destroyed: its thread may outlive main.
  static NoticeWriter* writer = new NoticeWriter;
  return *writer;
}

}  // namespace

void Notice(std::string line) { Writer().Add(std::move(line)); }

void FlushNotices(std::chrono::milliseconds bound) { Writer().Flush(bound); }
