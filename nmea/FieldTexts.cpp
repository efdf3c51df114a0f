#include "nmea/FieldTexts.h"

#include "nmea/FixedText.h"
#include "track/TrackPoint.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

}  // namespace

void AppendSpeedText(std::string& text, double speed) {
  AppendFixedText(text, speed, kSpeedPrecision, kSpeedDecimals);
}

void AppendCourseText(std::string& text, double course) {
  AppendFixedText(text, course, kCoursePrecision, kCourseDecimals);
}

void AppendAltitudeText(std::string& text, double altitude) {
  if (altitude == kMissingField) return;
  AppendFixedText(text, altitude * kMetresPerFoot, kAltitudePrecision, kAltitudeDecimals);
}
