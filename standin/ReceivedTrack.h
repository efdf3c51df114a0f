#pragma once
// The track the stand-in moving map has received, kept whole, and its drawing scaled to fit an
// area of the window.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "standin/MapSentence.h"

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct PixelArea {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Polylines to draw: pieces[i] consecutive points of `points` form one line.
struct TrackDrawing {
  std::vector<PixelPoint> points;
  std::vector<uint32_t> pieces;
};

class ReceivedTrack {
 public:
  void Add(MapPosition position);
  // The next point starts a new line instead of joining the last one (a new API session).
  void Break();
  size_t Size() const { return positions_.size(); }

  // North up, the same scale both ways at the track's middle latitude, centred in the area.
  // Consecutive points that land on the same pixel are drawn as one, so a long track costs
  // about as much as the pixels it crosses.
  TrackDrawing Draw(PixelArea area) const;
  // Where the last point lands in the same drawing; the area's centre when there is none.
  PixelPoint LastPoint(PixelArea area) const;

 private:
  struct Fit;
  Fit FitTo(PixelArea area) const;

  std::vector<MapPosition> positions_;
  std::vector<size_t> breaks_;  // indexes of points that start a new line
  bool breakPending_ = false;
  double south_ = 0, north_ = 0, west_ = 0, east_ = 0;
};
