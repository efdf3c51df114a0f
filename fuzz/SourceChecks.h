#pragma once
// What every source of points promises, checked on whatever it read: points within range,
// PointAhead the point that Next then gives, End for good once reached.
#include <cmath>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/Exceptions.h"
#include "track/PointSource.h"

inline bool SameTrackPoint(const TrackPoint& a, const TrackPoint& b) {
  const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return same(a.latitude, b.latitude) && same(a.longitude, b.longitude) &&
         same(a.altitude, b.altitude) && same(a.time, b.time);
}

// Reads the source to its end or its fault; `lookAhead` asks PointAhead before each record.
// Answers the message of the fault raised, if any. `each` sees every record.
template <class Each>
std::optional<std::string> CheckSource(PointSource& source, bool lookAhead, Each each) {
  SourcePoint point;
  std::optional<TrackPoint> ahead;
  bool aheadAsked = false;
  try {
    while (true) {
      if (lookAhead) {
        ahead = source.PointAhead();
        aheadAsked = true;
      }
      const bool atEnd = source.AtEnd();
      const SourceRead kind = source.Next(point);
      FUZZ_CHECK(atEnd == (kind == SourceRead::End), "AtEnd and Next disagree");
      if (kind == SourceRead::End) break;
      if (kind == SourceRead::Point) {
        FUZZ_CHECK(std::fabs(point.point.latitude) <= 90, std::to_string(point.point.latitude));
        FUZZ_CHECK(std::fabs(point.point.longitude) <= 180, std::to_string(point.point.longitude));
        FUZZ_CHECK(std::isfinite(point.point.altitude), std::to_string(point.point.altitude));
        FUZZ_CHECK(std::isfinite(point.point.time), std::to_string(point.point.time));
        if (aheadAsked && ahead)
          FUZZ_CHECK(SameTrackPoint(*ahead, point.point), "PointAhead differs from Next");
        aheadAsked = false;
      }
      each(kind, point);
    }
  } catch (const EInOutError&) {
    FUZZ_CHECK(false, "an input/output error on a file that is there");
  } catch (const Exception& error) {
    SourcePoint after;
    FUZZ_CHECK(source.Next(after) == SourceRead::End, "records after the fault");
    return error.Message();
  }
  FUZZ_CHECK(source.Next(point) == SourceRead::End, "records after the end");
  return std::nullopt;
}
