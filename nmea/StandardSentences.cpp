#include "nmea/StandardSentences.h"

#include <string_view>

#include "nmea/FieldTexts.h"
#include "nmea/PositionSentences.h"
#include "track/TrackPoint.h"

namespace {

// Long enough for either sentence with every field at its widest in practice.
constexpr size_t kSentenceCapacity = 112;

void AppendChecksum(std::string& sentence) {
  const std::string checksum = NmeaChecksum(std::string_view(sentence).substr(1));
  sentence += '*';
  sentence += checksum;
}

}  // namespace

std::string StandardRmcSentence(const std::string& positionFields, double speed, double course,
                                const UtcTime& utc) {
  std::string sentence;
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
  AppendChecksum(sentence);
  return sentence;
}

std::string StandardGgaSentence(const std::string& positionFields, double altitude,
                                const UtcTime& utc) {
  std::string sentence;
  sentence.reserve(kSentenceCapacity);
  sentence += "$GPGGA,";
  AppendUtcTimeText(sentence, utc);
  sentence += ',';
  sentence += positionFields;
  sentence += "1,08,1.0,";
  AppendAltitudeText(sentence, altitude);
  sentence += altitude == MISSING_FIELD ? ",,,,," : ",M,,,,";
  AppendChecksum(sentence);
  return sentence;
}
