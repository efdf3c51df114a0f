#include "nmea/SentenceFields.h"

#include <string_view>

#include "nmea/FieldTexts.h"
#include "nmea/ReceiverFix.h"
#include "track/TrackPoint.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

}  // namespace

void PutSpeed(SentenceBuffer& text, double speed) {
  text.PutFixed(speed, kSpeedPrecision, kSpeedDecimals);
}

void PutStandardCourse(SentenceBuffer& text, double course) {
  const size_t start = text.Length();
  text.PutFixed(course, kCoursePrecision, kCourseDecimals);
  if (text.Written(start) == std::string_view("360.0")) {
    text.Drop(start);
    text.Put("0.0");
  }
}

void PutAltitude(SentenceBuffer& text, double altitude) {
  if (altitude == kMissingField) return;
  text.PutFixed(altitude * kMetresPerFoot, kAltitudePrecision, kAltitudeDecimals);
}

void PutDop(SentenceBuffer& text, double dop) {
  const int hundredths = DopHundredths(dop);
  text.PutSmall(hundredths / 100);
  text.Put('.');
  text.PutDigits(hundredths % 100, 2);
}
