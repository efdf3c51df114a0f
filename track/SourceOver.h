#pragma once
// A source over another: it hands on the records of the source it holds, changed as it says.
// What it does not change (the end, the look ahead, the count of broken records, the kinds of
// records without a date, closing) is the inner source's.
#include <memory>
#include <string>
#include <utility>

#include "track/PointSource.h"

class SourceOver : public PointSource {
 public:
  explicit SourceOver(std::unique_ptr<PointSource> inner) : inner_(std::move(inner)) {}

  bool AtEnd() override { return inner_->AtEnd(); }
  std::optional<TrackPoint> PointAhead() override { return inner_->PointAhead(); }
  int64_t Skipped() const override { return inner_->Skipped(); }
  std::string UndatedKinds() const override { return inner_->UndatedKinds(); }
  std::string SkippedWhy() const override { return inner_->SkippedWhy(); }
  std::string TrackName() const override { return inner_->TrackName(); }
  void Close() override { inner_->Close(); }

 protected:
  std::unique_ptr<PointSource> inner_;
};
