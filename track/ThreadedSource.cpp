#include "track/ThreadedSource.h"

#include <utility>

ThreadedSource::ThreadedSource(std::unique_ptr<PointSource> inner, size_t batchRecords,
                               size_t batchesAhead)
    : inner_(std::move(inner)),
      batchRecords_(batchRecords > 0 ? batchRecords : 1),
      batchesAhead_(batchesAhead > 0 ? batchesAhead : 1),
      thread_([this] { Read(); }) {}

ThreadedSource::~ThreadedSource() { Stop(); }

void ThreadedSource::Read() {
  bool first = true;
  for (;;) {
    Batch batch;
    batch.records.reserve(batchRecords_);
    try {
      while (batch.records.size() < batchRecords_ && !inner_->AtEnd()) {
        Record& record = batch.records.emplace_back();
        record.read = inner_->Next(record.point);
        if (record.read == SourceRead::Point && first) {
          first = false;
          // Asked now, in the source's own state right after its first point.
          firstAhead_ = inner_->PointAhead();
        }
      }
      batch.last = inner_->AtEnd();
    } catch (...) {
      batch.fault = std::current_exception();
      batch.last = true;
    }
    batch.skipped = inner_->Skipped();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || ready_.size() < batchesAhead_; });
    if (stopping_) return;
    const bool last = batch.last;
    ready_.push_back(std::move(batch));
    changed_.notify_all();
    if (last) return;
  }
}

bool ThreadedSource::Advance() {
  if (started_ && current_.last) return false;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !ready_.empty(); });
  current_ = std::move(ready_.front());
  ready_.pop_front();
  changed_.notify_all();
  lock.unlock();
  started_ = true;
  at_ = 0;
  skipped_ = current_.skipped;
  return true;
}

bool ThreadedSource::AtEnd() {
  while (!started_ || at_ >= current_.records.size()) {
    if (started_ && current_.fault) return false;  // the fault is still to come
    if (!Advance()) return true;
  }
  return false;
}

SourceRead ThreadedSource::Next(SourcePoint& point) {
  if (AtEnd()) return SourceRead::End;
  if (at_ >= current_.records.size()) {
    const std::exception_ptr fault = std::exchange(current_.fault, nullptr);
    std::rethrow_exception(fault);
  }
  Record& record = current_.records[at_++];
  point = std::move(record.point);
  if (record.read == SourceRead::Point) ++pointsOut_;
  return record.read;
}

std::optional<TrackPoint> ThreadedSource::PointAhead() {
  if (pointsOut_ == 1) return firstAhead_;
  // The next point among the records still to come, without taking any.
  for (size_t i = at_; started_ && i < current_.records.size(); ++i) {
    if (current_.records[i].read == SourceRead::Point) return current_.records[i].point.point;
  }
  if (started_ && (current_.last || current_.fault)) return std::nullopt;
  std::unique_lock lock(mutex_);
  for (size_t b = 0;; ++b) {
    changed_.wait(lock, [&] { return ready_.size() > b; });
    const Batch& batch = ready_[b];
    for (const Record& record : batch.records) {
      if (record.read == SourceRead::Point) return record.point.point;
    }
    if (batch.last || batch.fault) return std::nullopt;
    // The reading thread waits for room once `batchesAhead_` are ready: look no further.
    if (b + 1 >= batchesAhead_) return std::nullopt;
  }
}

int64_t ThreadedSource::Skipped() const { return joined_ ? inner_->Skipped() : skipped_; }

std::string ThreadedSource::UndatedKinds() const {
  return joined_ ? inner_->UndatedKinds() : std::string();
}

std::string ThreadedSource::SkippedWhy() const { return inner_->SkippedWhy(); }

void ThreadedSource::Stop() {
  if (joined_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
  joined_ = true;
}

void ThreadedSource::Close() {
  Stop();
  inner_->Close();
}
