#pragma once
// Everything a source of points gives, read to its end or its fault.
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "track/PointSource.h"

struct ReadOut {
  std::vector<TrackPoint> points;
  int skipped = 0;    // NoPoint answers
  std::string fault;  // the message Next raised, if any
};

inline ReadOut ReadAll(PointSource& source) {
  ReadOut out;
  SourcePoint point;
  try {
    for (;;) {
      const SourceRead read = source.Next(point);
      if (read == SourceRead::End) break;
      if (read == SourceRead::NoPoint) ++out.skipped;
      if (read == SourceRead::Point) out.points.push_back(point.point);
    }
  } catch (const Exception& fault) {
    out.fault = fault.Message();
  }
  return out;
}
