#pragma once
// A look at the track's points as they are read, before anything moves them: the recorded track,
// for a view that draws it while the replay goes.
#include <cstdint>
#include <memory>
#include <utility>

#include "track/SourceOver.h"

class PointTap {
 public:
  virtual ~PointTap() = default;
  // The track's next point, in the file's order; each point once, however often it is read.
  virtual void PointRead(const TrackPoint& point) = 0;
};

// Hands on the points of its source and tells the tap those not told before: `told` counts the
// points the tap has had, over every time the track is opened (a jump back, a loop).
class TappedSource : public SourceOver {
 public:
  TappedSource(std::unique_ptr<PointSource> inner, PointTap& tap, int64_t& told)
      : SourceOver(std::move(inner)), tap_(tap), told_(told) {}

  SourceRead Next(SourcePoint& point) override {
    const SourceRead read = inner_->Next(point);
    if (read == SourceRead::Point && ++read_ > told_) {
      told_ = read_;
      tap_.PointRead(point.point);
    }
    return read;
  }

 private:
  PointTap& tap_;
  int64_t& told_;
  int64_t read_ = 0;
};
