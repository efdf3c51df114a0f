/*
 * Hands out a vector of points in order, one for each Next, until the index reaches the end.
 * PointAhead shows the point Next would give, without moving the index.
 */
#pragma once
// Points held in memory as a source, for the sources built on another.
#include <vector>

#include "track/PointSource.h"

class PointsFake : public PointSource {
 public:
  explicit PointsFake(std::vector<SourcePoint> points) : points_(std::move(points)) {}
  bool AtEnd() override { return next_ >= points_.size(); }
  SourceRead Next(SourcePoint& point) override {
    if (AtEnd()) return SourceRead::End;
    point = points_[next_++];
    return SourceRead::Point;
  }
  std::optional<TrackPoint> PointAhead() override {
    if (AtEnd()) return std::nullopt;
    return points_[next_].point;
  }

 private:
  std::vector<SourcePoint> points_;
  size_t next_ = 0;
};

// Fields outside the point keep their defaults; tests set them afterwards.
inline SourcePoint At(double latitude, double longitude, double altitude, double time) {
  SourcePoint point;
  point.point = {latitude, longitude, altitude, time};
  return point;
}
