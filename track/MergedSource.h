#pragma once
// Several tracks as one source, each a vessel of its own: their points one after the other by
// their time stamps, as a receiver among several vessels would hear them, each marked with its
// vessel (the source's place in the list, from 0). The look ahead is the next point of the same
// vessel, for its own first leg.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "track/PointSource.h"

class MergedSource : public PointSource {
 public:
  explicit MergedSource(std::vector<std::unique_ptr<PointSource>> sources);

  bool AtEnd() override;
  // The earliest point due of all the vessels (the first vessel's on a tie); a record that holds
  // no point is handed on as soon as it is read.
  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;
  int64_t Skipped() const override;
  std::string SkippedWhy() const override;
  void Close() override;

 private:
  struct Vessel {
    std::unique_ptr<PointSource> source;
    std::optional<SourcePoint> due;  // its next point, read and not yet handed on
  };
  // Reads the vessel's next point into `due`; false when the record read holds none (handed
  // on through `point`) or the source ended.
  bool Fill(Vessel& vessel, int index, SourcePoint& point, bool& noPoint);

  std::vector<Vessel> vessels_;
  int last_ = -1;  // the vessel of the point handed on last
};
