#pragma once
// What every source of points of the XML formats must hold on any bytes: it ends or raises its
// Exception, never anything else; every point it gives is a usable position with a finite
// altitude and time or the missing-field value; a look ahead gives exactly the point that comes
// next; AtEnd agrees with Next; the skipped points are those answered NoPoint.
#include <cmath>
#include <optional>
#include <string>

#include "formats/ReadAheadSource.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Exceptions.h"

inline bool FiniteOrMissing(double value) { return value == kMissingField || std::isfinite(value); }

inline void CheckSource(ReadAheadSource& source, bool lookAhead) {
  SourcePoint point;
  std::optional<TrackPoint> ahead;
  int64_t noPoints = 0;
  try {
    for (int i = 0;; ++i) {
      if (lookAhead && i % 3 == 0) ahead = source.PointAhead();
      const bool atEnd = source.AtEnd();
      const SourceRead read = source.Next(point);
      FUZZ_CHECK(atEnd == (read == SourceRead::End), "AtEnd " + std::to_string(atEnd));
      if (read == SourceRead::End) break;
      if (read == SourceRead::NoPoint) {
        ++noPoints;
        continue;
      }
      const TrackPoint& p = point.point;
      FUZZ_CHECK(std::fabs(p.latitude) <= 90 && std::fabs(p.longitude) <= 180,
                 std::to_string(p.latitude) + "," + std::to_string(p.longitude));
      FUZZ_CHECK(FiniteOrMissing(p.altitude) && FiniteOrMissing(p.time), "");
      if (ahead) {
        FUZZ_CHECK(ahead->latitude == p.latitude && ahead->longitude == p.longitude &&
                       ahead->time == p.time,
                   "the point looked at ahead is not the next one");
        ahead.reset();
      }
    }
    FUZZ_CHECK(!ahead, "a point looked at ahead never came");
    FUZZ_CHECK(source.Next(point) == SourceRead::End, "a read after the end");
  } catch (const Exception& fault) {
    FUZZ_CHECK(!fault.Message().empty(), "");
  }
  FUZZ_CHECK(source.SkippedPoints() == noPoints, std::to_string(source.SkippedPoints()));
}
