/*
 * Stores the received positions with their bounding box and maps them to pixels. Add widens the
 * box as points arrive; Draw and LastPoint each derive a Fit from it, so for the same area the
 * marker lands on the line's end. Nothing is cached, and a new point can rescale the whole
 * drawing.
 */
#include "standin/ReceivedTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// x0 and y0 are the pixel position of the box's north-west corner.
struct ReceivedTrack::Fit {
  double xPerDegree = 0;
  double yPerDegree = 0;
  double x0 = 0;
  double y0 = 0;

  PixelPoint Place(MapPosition p, const ReceivedTrack& track) const {
    // Clamped, so that even absurd coordinates cannot make the conversion to int overflow.
    auto pixel = [](double v) {
      return static_cast<int32_t>(std::lround(std::clamp(v, -1.0e9, 1.0e9)));
    };
    return {pixel(x0 + (p.longitude - track.west_) * xPerDegree),
            pixel(y0 + (track.north_ - p.latitude) * yPerDegree)};
  }
};

void ReceivedTrack::Add(MapPosition position) {
  if (positions_.empty()) {
    south_ = north_ = position.latitude;
    west_ = east_ = position.longitude;
  } else {
    south_ = std::min(south_, position.latitude);
    north_ = std::max(north_, position.latitude);
    west_ = std::min(west_, position.longitude);
    east_ = std::max(east_, position.longitude);
    // The index of the point about to be added, so breaks_ stays in rising order, as Draw needs.
    if (breakPending_) breaks_.push_back(positions_.size());
  }
  breakPending_ = false;
  positions_.push_back(position);
}

void ReceivedTrack::Break() { breakPending_ = !positions_.empty(); }

ReceivedTrack::Fit ReceivedTrack::FitTo(PixelArea area) const {
  // Latitudes outside the globe do arrive (a missing field reads as 777 degrees); keep the
  // east-west squeeze sensible for them.
  double middle = std::clamp((south_ + north_) / 2, -85.0, 85.0);
  double squeeze = std::cos(middle * std::numbers::pi / 180);
  double spanX = (east_ - west_) * squeeze;
  double spanY = north_ - south_;
  double width = std::max(area.width, 1);
  double height = std::max(area.height, 1);
  double scale = 0;
  if (spanX > 0 && spanY > 0) {
    // The smaller scale lets both spans fit. At latitude 60, a box 2 degrees wide and 1 high has
    // spanX 1; in 100 by 200 pixels the scale is 100, with 50 pixels per degree of longitude.
    scale = std::min(width / spanX, height / spanY);
  } else if (spanX > 0) {
    scale = width / spanX;
  } else if (spanY > 0) {
    scale = height / spanY;
  }
  Fit fit;
  fit.xPerDegree = scale * squeeze;
  fit.yPerDegree = scale;
  // With all points equal the scale is 0 and everything lands in the centre.
  fit.x0 = area.left + (width - spanX * scale) / 2;
  fit.y0 = area.top + (height - spanY * scale) / 2;
  return fit;
}

TrackDrawing ReceivedTrack::Draw(PixelArea area) const {
  TrackDrawing drawing;
  if (positions_.empty()) return drawing;
  Fit fit = FitTo(area);
  size_t nextBreak = 0;
  uint32_t pieceSize = 0;
  auto endPiece = [&] {
    if (pieceSize >= 2) {
      drawing.pieces.push_back(pieceSize);
    } else {
      // A lone point makes no line, so it is taken out again.
      drawing.points.resize(drawing.points.size() - pieceSize);
    }
    pieceSize = 0;
  };
  for (size_t i = 0; i < positions_.size(); ++i) {
    if (nextBreak < breaks_.size() && breaks_[nextBreak] == i) {
      endPiece();
      ++nextBreak;
    }
    PixelPoint point = fit.Place(positions_[i], *this);
    // The size test keeps a new piece's first point even on the pixel where the last piece ended.
    if (pieceSize > 0 && drawing.points.back() == point) continue;
    drawing.points.push_back(point);
    ++pieceSize;
  }
  endPiece();
  return drawing;
}

PixelPoint ReceivedTrack::LastPoint(PixelArea area) const {
  if (positions_.empty()) return {area.left + area.width / 2, area.top + area.height / 2};
  return FitTo(area).Place(positions_.back(), *this);
}
