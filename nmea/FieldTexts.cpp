#include "nmea/FieldTexts.h"

#include "nmea/FixedText.h"
#include "replay/TrackPoint.h"

namespace {
constexpr double kMetresPerFoot = 0.3048;
}

std::string SpeedText(double speed) { return CommaToPoint(FixedText(speed, 9, 4)); }

std::string CourseText(double course) { return CommaToPoint(FixedText(course, 3, 1)); }

std::string AltitudeText(double altitude) {
  if (altitude == MISSING_FIELD) return std::string();
  return CommaToPoint(FixedText(altitude * kMetresPerFoot, 20, 1));
}
