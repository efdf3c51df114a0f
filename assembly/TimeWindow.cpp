#include "assembly/TimeWindow.h"

InWindow TimeWindow::Where(const SourcePoint& point) {
  const DayNumberTime utc = PointUtc(point, zone_);
  if (!settled_) {
    settled_ = true;
    if (choice_.startAt) start_ = MarkTime(*choice_.startAt, utc);
    if (choice_.stopAt) stop_ = MarkTime(*choice_.stopAt, utc);
    if (start_ > stop_ + kSameMomentDays) throw WindowReversed();
  }
  if (utc < start_ - kSameMomentDays) return InWindow::Before;
  if (utc > stop_ + kSameMomentDays) return InWindow::After;
  return InWindow::Inside;
}
