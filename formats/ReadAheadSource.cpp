/*
 * Keeps at most one point read ahead, with a count of the unusable ones met before it, so looking
 * ahead takes nothing away; Next hands out the skipped ones first, then the point, and a fault or
 * the end after them.
 */
#include "formats/ReadAheadSource.h"

bool ReadAheadSource::ReadOneAhead() {
  if (pointAhead_ || endAhead_ || faultAhead_) return false;
  try {
    TrackPoint point;
    switch (ReadRecord(point)) {
      case SourceRead::Point:
        pointAhead_ = point;
        break;
      case SourceRead::NoPoint:
        ++skippedAhead_;
        break;
      case SourceRead::End:
        endAhead_ = true;
        return false;
    }
  } catch (...) {
    faultAhead_ = std::current_exception();
    return false;
  }
  return true;
}

bool ReadAheadSource::AtEnd() {
  if (skippedAhead_ == 0 && !pointAhead_) ReadOneAhead();
  // A fault is not the end: the caller must still call Next to receive it.
  return skippedAhead_ == 0 && !pointAhead_ && endAhead_ && !faultAhead_;
}

SourceRead ReadAheadSource::Next(SourcePoint& point) {
  if (skippedAhead_ == 0 && !pointAhead_) ReadOneAhead();
  if (skippedAhead_ > 0) {
    --skippedAhead_;
    ++skipped_;
    return SourceRead::NoPoint;
  }
  if (pointAhead_) {
    point = SourcePoint{};
    point.point = *pointAhead_;
    point.utcTime = true;  // GPX and KML times are UTC
    pointAhead_.reset();
    if (point.point.time == kMissingField) hasTimes_ = false;
    return SourceRead::Point;
  }
  if (faultAhead_) std::rethrow_exception(faultAhead_);
  return SourceRead::End;
}

std::optional<TrackPoint> ReadAheadSource::PointAhead() {
  // Stops at the first point or when nothing more can be read.
  while (!pointAhead_ && ReadOneAhead()) {
  }
  return pointAhead_;
}
