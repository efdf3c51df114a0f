#include "nmea/StandardSentences.h"

#include <string_view>

#include "nmea/CoordinateText.h"
#include "nmea/FieldTexts.h"
#include "nmea/PositionSentences.h"
#include "nmea/SentenceFields.h"

namespace {

// Long enough for either sentence with every field at its widest in practice.
constexpr size_t kSentenceCapacity = 112;
constexpr int kLatitudeDegreeDigits = 2;
constexpr int kLongitudeDegreeDigits = 3;
constexpr std::string_view kFullCircle = "360.0";

}  // namespace

void WriteStandardPositionFields(std::string& fields, const TrackPoint& point) {
  fields.clear();
  fields.reserve(kSentenceCapacity / 2);
  AppendCoordinateFieldText(fields, point.latitude, kLatitudeDegreeDigits);
  fields += ',';
  fields += NorthSouth(point.latitude);
  fields += ',';
  AppendCoordinateFieldText(fields, point.longitude, kLongitudeDegreeDigits);
  fields += ',';
  fields += EastWest(point.longitude);
  fields += ',';
}

void AppendStandardCourseText(std::string& text, double course) {
  const size_t start = text.size();
  AppendCourseText(text, course);
  // The finished text is compared, not the number, because a course just under 360 reaches "360.0"
  // only by rounding. Looking from `start` leaves earlier fields alone.
  if (std::string_view(text).substr(start) == kFullCircle) text.replace(start, text.npos, "0.0");
}

void WriteStandardRmcSentence(std::string& sentence, const ReceiverFix& fix) {
  SentenceBuffer text(sentence, fix.talker, "RMC", fix.position.size());
  text.PutUtcTime(fix.utc);
  text.Put(fix.valid ? ",A," : ",V,");
  text.Put(fix.position);
  if (fix.valid) {
    PutSpeed(text, fix.speed);
    text.Put(',');
    PutStandardCourse(text, fix.course);
  } else {
    text.Put(',');
  }
  text.Put(',');
  text.PutUtcDate(fix.utc);
  text.Put(fix.valid ? ",,,A" : ",,,N");
  text.Finish();
}

void WriteStandardGgaSentence(std::string& sentence, const ReceiverFix& fix) {
  SentenceBuffer text(sentence, fix.talker, "GGA", fix.position.size());
  text.PutUtcTime(fix.utc);
  text.Put(',');
  text.Put(fix.position);
  const bool dop = fix.valid && fix.sky && fix.sky->dopKnown;
  text.Put(fix.valid ? "1," : "0,");
  text.PutDigits(fix.valid && fix.sky ? fix.sky->usedCount : 0, 2);
  text.Put(',');
  PutDop(text, dop ? fix.sky->hdop : kUnknownDop);
  text.Put(',');
  PutAltitude(text, fix.altitude);
  text.Put(fix.altitude == kMissingField ? ",,,,," : ",M,,,,");
  text.Finish();
}
