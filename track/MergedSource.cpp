#include "track/MergedSource.h"

MergedSource::MergedSource(std::vector<std::unique_ptr<PointSource>> sources) {
  for (auto& source : sources) vessels_.push_back({std::move(source), std::nullopt});
}

bool MergedSource::AtEnd() {
  for (Vessel& vessel : vessels_) {
    if (vessel.due || !vessel.source->AtEnd()) return false;
  }
  return true;
}

bool MergedSource::Fill(Vessel& vessel, int index, SourcePoint& point, bool& noPoint) {
  if (vessel.due || vessel.source->AtEnd()) return vessel.due.has_value();
  SourcePoint read;
  switch (vessel.source->Next(read)) {
    case SourceRead::Point:
      read.vessel = index;
      vessel.due = std::move(read);
      return true;
    case SourceRead::NoPoint:
      point = std::move(read);
      point.vessel = index;
      noPoint = true;
      return false;
    case SourceRead::End:
      break;
  }
  return false;
}

SourceRead MergedSource::Next(SourcePoint& point) {
  int earliest = -1;
  for (int i = 0; i < static_cast<int>(vessels_.size()); ++i) {
    bool noPoint = false;
    if (!Fill(vessels_[i], i, point, noPoint)) {
      if (noPoint) return SourceRead::NoPoint;
      continue;
    }
    if (earliest < 0 || vessels_[i].due->point.time < vessels_[earliest].due->point.time) {
      earliest = i;
    }
  }
  if (earliest < 0) return SourceRead::End;
  point = std::move(*vessels_[earliest].due);
  vessels_[earliest].due.reset();
  last_ = earliest;
  return SourceRead::Point;
}

std::optional<TrackPoint> MergedSource::PointAhead() {
  if (last_ < 0) return std::nullopt;
  Vessel& vessel = vessels_[last_];
  if (vessel.due) return vessel.due->point;
  return vessel.source->PointAhead();
}

int64_t MergedSource::Skipped() const {
  int64_t skipped = 0;
  for (const Vessel& vessel : vessels_) skipped += vessel.source->Skipped();
  return skipped;
}

std::string MergedSource::SkippedWhy() const {
  return vessels_.empty() ? PointSource::SkippedWhy() : vessels_.front().source->SkippedWhy();
}

void MergedSource::Close() {
  for (Vessel& vessel : vessels_) vessel.source->Close();
}
