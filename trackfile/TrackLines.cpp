#include "trackfile/TrackLines.h"

#include "trackfile/TrackPointLine.h"

namespace {
// How many lines without a point the look ahead reads between two looks at a stop request.
constexpr int64_t kLinesBetweenLooks = 1024;
}  // namespace

bool TrackLines::AtEnd() { return linesWithoutPoint_ == 0 && !pointLine_ && reader_.AtEnd(); }

void TrackLines::ReadLine(std::string& line) {
  if (linesWithoutPoint_ > 0) {
    --linesWithoutPoint_;
    line.clear();  // holds no point, as the line read ahead did not
  } else if (pointLine_) {
    line.swap(*pointLine_);
    pointLine_.reset();
  } else {
    reader_.ReadLine(line);
  }
}

std::optional<std::string_view> TrackLines::NextPointLine() {
  if (pointLine_) return *pointLine_;
  std::string line;
  while (!reader_.AtEnd()) {
    reader_.ReadLine(line);
    if (HoldsPoint(line)) {
      pointLine_ = std::move(line);
      return *pointLine_;
    }
    ++linesWithoutPoint_;
    if (linesWithoutPoint_ % kLinesBetweenLooks == 0 && stopRequested_ && stopRequested_()) break;
  }
  return std::nullopt;
}
