#include "assembly/OutageCheck.h"

#include <algorithm>

void CheckOutages(PointSource& points, const std::vector<OutageSpan>& outages,
                  const TimeZoneRule* zone, const std::function<bool()>& stopped) {
  bool any = false;
  DayNumberTime first = 0, earliest = 0, latest = 0;
  SourcePoint point;
  int64_t read = 0;
  while (!points.AtEnd()) {
    if ((++read & 1023) == 0 && stopped()) return;
    if (points.Next(point) != SourceRead::Point) continue;
    const DayNumberTime utc = PointUtc(point, zone);
    if (!any) first = earliest = latest = utc;
    any = true;
    earliest = std::min(earliest, utc);
    latest = std::max(latest, utc);
  }
  points.Close();
  for (size_t i = 0; i < outages.size(); ++i) {
    const OutageTimes times = OutageTimesOf(outages[i], first);
    const double slack = kSameMomentDays;
    if (!any || times.to < earliest - slack || times.from > latest + slack ||
        times.from > times.to + slack) {
      throw OutageOutside(i, earliest, latest, any);
    }
  }
}
