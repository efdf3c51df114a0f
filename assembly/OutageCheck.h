#pragma once
// Outages checked against the track's time before anything is sent: one that lies wholly outside
// the track, or ends before it starts, would leave the replay as it is without a word.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/TimeZone.h"
#include "track/OutageSource.h"
#include "track/PointSource.h"

// Raised for the first outage that covers none of the track's time. The host words it.
class OutageOutside : public Exception {
 public:
  OutageOutside(size_t outage, DayNumberTime firstUtc, DayNumberTime lastUtc, bool anyPoint)
      : Exception("an outage lies outside the track"),
        outage_(outage),
        first_(firstUtc),
        last_(lastUtc),
        anyPoint_(anyPoint) {}
  size_t Outage() const { return outage_; }  // its place in the list, from 0
  // The earliest and latest UTC times of the track's points, when it has any.
  DayNumberTime First() const { return first_; }
  DayNumberTime Last() const { return last_; }
  bool AnyPoint() const { return anyPoint_; }

 private:
  size_t outage_;
  DayNumberTime first_, last_;
  bool anyPoint_;
};

// Reads every point of `points` (a pass of its own: nothing is kept but the times) and raises
// OutageOutside for an outage that ends before the earliest point, starts after the latest, or
// ends before it starts. `stopped` ends the reading early, checking nothing.
void CheckOutages(PointSource& points, const std::vector<OutageSpan>& outages,
                  const TimeZoneRule* zone, const std::function<bool()>& stopped);
