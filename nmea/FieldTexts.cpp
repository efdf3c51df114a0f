#include "nmea/FieldTexts.h"

#include "nmea/FixedText.h"
#include "track/TrackPoint.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

void AppendPointText(std::string& text, double value, int precision, int decimals) {
  AppendFixedText(text, value, precision, decimals, '.');
}

template <void (*Append)(std::string&, double)>
std::string Text(double value) {
  std::string text;
  Append(text, value);
  return text;
}

}  // namespace

void AppendSpeedText(std::string& text, double speed) { AppendPointText(text, speed, 9, 4); }

void AppendCourseText(std::string& text, double course) { AppendPointText(text, course, 3, 1); }

void AppendAltitudeText(std::string& text, double altitude) {
  if (altitude == kMissingField) return;
  AppendPointText(text, altitude * kMetresPerFoot, 20, 1);
}

std::string SpeedText(double speed) { return Text<AppendSpeedText>(speed); }

std::string CourseText(double course) { return Text<AppendCourseText>(course); }

std::string AltitudeText(double altitude) { return Text<AppendAltitudeText>(altitude); }
