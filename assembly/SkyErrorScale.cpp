#include "assembly/SkyErrorScale.h"

#include <algorithm>
#include <cmath>

#include "sky/Sky.h"
#include "track/TrackMark.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

double Bounded(double dop) {
  return std::isfinite(dop) ? std::min(dop, kMostErrorScale) : kMostErrorScale;
}

}  // namespace

ErrorScaleAt SkyErrorScale(const TimeZoneRule* zone, double maskDegrees) {
  return [zone, maskDegrees](const SourcePoint& truth) {
    const TrackPoint& point = truth.point;
    const double metres = point.altitude == kMissingField ? 0 : point.altitude * kMetresPerFoot;
    const Sky sky = SkyAt(point.latitude, point.longitude, metres, PointUtc(truth, zone),
                          maskDegrees, SkyDetail::UsedOnly);
    if (!sky.dopKnown) return ErrorScale{kMostErrorScale, kMostErrorScale};
    return ErrorScale{Bounded(sky.hdop), Bounded(sky.vdop)};
  };
}
