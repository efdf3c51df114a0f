#include "nmea/StandardSentences.h"

#include <string_view>

#include "nmea/FieldTexts.h"
#include "nmea/PositionSentences.h"
#include "track/TrackPoint.h"

namespace {

// Long enough for either sentence with every field at its widest in practice.
constexpr size_t kSentenceCapacity = 112;

}  // namespace

std::string StandardRmcSentence(const std::string& positionFields, double speed, double course,
                                const UtcTime& utc) {
  std::string sentence;
  WriteStandardRmcSentence(sentence, positionFields, speed, course, utc);
  return sentence;
}

std::string StandardGgaSentence(const std::string& positionFields, double altitude,
                                const UtcTime& utc) {
  std::string sentence;
  WriteStandardGgaSentence(sentence, positionFields, altitude, utc);
  return sentence;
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
  AppendCourseText(sentence, course);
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
  sentence += altitude == MISSING_FIELD ? ",,,,," : ",M,,,,";
  AppendNmeaChecksum(sentence);
}
