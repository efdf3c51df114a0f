#include "nmea/StandardSentences.h"

#include <string_view>

#include "nmea/CoordinateText.h"
#include "nmea/FieldTexts.h"
#include "nmea/PositionSentences.h"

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
  if (std::string_view(text).substr(start) == kFullCircle) text.replace(start, text.npos, "0.0");
}

void WriteStandardRmcSentence(std::string& sentence, std::string_view positionFields, double speed,
                              double course, const UtcTime& utc) {
  sentence.clear();
  sentence.reserve(kSentenceCapacity);
  sentence += "$GPRMC,";
  AppendUtcTimeText(sentence, utc);
  sentence += ",A,";
  sentence += positionFields;
  AppendSpeedText(sentence, speed);
  sentence += ',';
  AppendStandardCourseText(sentence, course);
  sentence += ',';
  AppendUtcDateText(sentence, utc);
  sentence += ",,,A";
  AppendNmeaChecksum(sentence);
}

void WriteStandardGgaSentence(std::string& sentence, std::string_view positionFields,
                              double altitude, const UtcTime& utc) {
  sentence.clear();
  sentence.reserve(kSentenceCapacity);
  sentence += "$GPGGA,";
  AppendUtcTimeText(sentence, utc);
  sentence += ',';
  sentence += positionFields;
  sentence += "1,08,1.0,";
  AppendAltitudeText(sentence, altitude);
  sentence += altitude == kMissingField ? ",,,,," : ",M,,,,";
  AppendNmeaChecksum(sentence);
}
