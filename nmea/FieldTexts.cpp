/*
 * Each field fixes its own precision and decimals for AppendFixedText; a missing altitude leaves
 * the text untouched, and 1000 feet comes out as "304.8".
 */
#include "nmea/FieldTexts.h"

#include "nmea/FixedText.h"
#include "track/TrackPoint.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

}  // namespace

void AppendSpeedText(std::string& text, double speed) { AppendFixedText(text, speed, 9, 4); }

void AppendCourseText(std::string& text, double course) { AppendFixedText(text, course, 3, 1); }

void AppendAltitudeText(std::string& text, double altitude) {
  if (altitude == kMissingField) return;
  AppendFixedText(text, altitude * kMetresPerFoot, 20, 1);
}
