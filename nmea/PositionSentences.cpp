#include "nmea/PositionSentences.h"

#include "nmea/CoordinateText.h"
#include "nmea/FieldTexts.h"

namespace {

// Long enough for both sentences with every field at its widest in practice, so each is built
// in one allocation.
constexpr size_t kSentenceCapacity = 96;

void AppendPosition(std::string& sentence, const TrackPoint& point) {
  sentence += CoordinateFieldText(point.latitude);
  sentence += ',';
  sentence += NorthSouth(point.latitude);
  sentence += ',';
  sentence += CoordinateFieldText(point.longitude);
  sentence += ',';
  sentence += EastWest(point.longitude);
  sentence += ',';
}

void AppendChecksum(std::string& sentence) {
  const std::string_view body = std::string_view(sentence).substr(1);
  const std::string checksum = NmeaChecksum(body);
  sentence += '*';
  sentence += checksum;
}

}  // namespace

std::string NmeaChecksum(std::string_view body) {
  static const char kHex[] = "0123456789ABCDEF";
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return {kHex[sum >> 4], kHex[sum & 15]};
}

std::string RmcSentence(const TrackPoint& point, double speed, double course) {
  std::string sentence;
  sentence.reserve(kSentenceCapacity);
  sentence += "$GPRMC,000000,A,";
  AppendPosition(sentence, point);
  sentence += SpeedText(speed);
  sentence += ',';
  sentence += CourseText(course);
  sentence += ",000000,,";
  AppendChecksum(sentence);
  return sentence;
}

std::string GgaSentence(const TrackPoint& point) {
  std::string sentence;
  sentence.reserve(kSentenceCapacity);
  sentence += "$GPGGA,000000,";
  AppendPosition(sentence, point);
  sentence += "1,0,0,";
  sentence += AltitudeText(point.altitude);
  sentence += ",,,,,";
  AppendChecksum(sentence);
  return sentence;
}
