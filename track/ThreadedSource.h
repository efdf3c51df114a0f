#pragma once
// A source read on a thread of its own, ahead of the replay, in batches: on a machine of several
// cores, a long unpaced conversion reads and parses its file on one while the replay builds and
// writes the sentences on another. The records, their order and the faults are those of the
// source, each in its turn: a fault comes from Next after the records before it.
//
// The source is used by the reading thread alone until Close: it may not share unguarded state
// with anything the replay's thread uses (a time zone's cache, a tap that tells a page).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "track/PointSource.h"

class ThreadedSource : public PointSource {
 public:
  // `batchRecords` records a hand-over, at most `batchesAhead` hand-overs read ahead.
  explicit ThreadedSource(std::unique_ptr<PointSource> inner, size_t batchRecords = 256,
                          size_t batchesAhead = 8);
  ~ThreadedSource() override;  // stops the reading, quietly
  ThreadedSource(const ThreadedSource&) = delete;
  ThreadedSource& operator=(const ThreadedSource&) = delete;

  bool AtEnd() override;
  SourceRead Next(SourcePoint& point) override;
  // The source's own look ahead for the first point; after it, the next point read.
  std::optional<TrackPoint> PointAhead() override;
  int64_t Skipped() const override;
  std::string UndatedKinds() const override;
  std::string SkippedWhy() const override;
  void Close() override;

 private:
  struct Record {
    SourceRead read = SourceRead::End;
    SourcePoint point;
  };
  struct Batch {
    std::vector<Record> records;
    std::exception_ptr fault;  // raised after the records
    bool last = false;         // no batch comes after it
    int64_t skipped = 0;       // the source's count when the batch was handed over
  };

  void Read();
  // Makes the next batch the current one, waiting for it; false when none comes.
  bool Advance();
  void Stop();

  std::unique_ptr<PointSource> inner_;
  const size_t batchRecords_, batchesAhead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> ready_;  // read, not yet taken
  bool stopping_ = false;
  Batch current_;
  size_t at_ = 0;         // the next record of current_ to hand out
  bool started_ = false;  // current_ holds a batch taken
  int64_t skipped_ = 0;
  // The source's look ahead from its first point, asked for on the reading thread.
  std::optional<TrackPoint> firstAhead_;
  int64_t pointsOut_ = 0;
  bool joined_ = false;
  std::thread thread_;
};
