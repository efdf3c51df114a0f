#pragma once
// The track's points as they are read, before anything moves them, told to the outputs that draw
// the recorded track while the replay goes.
#include <cstdint>
#include <memory>
#include <utility>

#include "run/Epoch.h"
#include "track/SourceOver.h"

// Hands on the points of its source and tells the output those not told before: `told` counts
// the points the output has had, over every time the track is opened (a jump back, a loop).
class TappedSource : public SourceOver {
 public:
  TappedSource(std::unique_ptr<PointSource> inner, EpochOutput& output, int64_t& told)
      : SourceOver(std::move(inner)), output_(output), told_(told) {}

  SourceRead Next(SourcePoint& point) override {
    const SourceRead read = inner_->Next(point);
    if (read == SourceRead::Point && ++read_ > told_) {
      told_ = read_;
      output_.PointRead(point.vessel, point.point);
    }
    return read;
  }

 private:
  EpochOutput& output_;
  int64_t& told_;
  int64_t read_ = 0;
};
