#include "nmea/PositionSentences.h"

#include <cstdint>

#include "nmea/CoordinateText.h"
#include "nmea/FieldTexts.h"

namespace {

// Long enough for both sentences with every field at its widest in practice, so each is built
// in one allocation.
constexpr size_t kSentenceCapacity = 96;

// Degrees go unpadded: latitude 5.5 gives "530.0000,N,".
void AppendPosition(std::string& sentence, const TrackPoint& point) {
  AppendCoordinateFieldText(sentence, point.latitude);
  sentence += ',';
  sentence += NorthSouth(point.latitude);
  sentence += ',';
  AppendCoordinateFieldText(sentence, point.longitude);
  sentence += ',';
  sentence += EastWest(point.longitude);
  sentence += ',';
}

}  // namespace

void AppendNmeaChecksum(std::string& sentence) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  // Leaves out the dollar sign; the sentence must hold at least that character, as substr(1)
  // throws on an empty one.
  const unsigned sum = NmeaChecksumOf(std::string_view(sentence).substr(1));
  const char text[3] = {'*', kHexDigits[sum >> 4], kHexDigits[sum & 15]};
  sentence.append(text, sizeof text);
}

void WritePositionFields(std::string& fields, const TrackPoint& point) {
  fields.clear();
  fields.reserve(kSentenceCapacity / 2);
  AppendPosition(fields, point);
}

void WriteRmcSentence(std::string& sentence, std::string_view positionFields, double speed,
                      double course) {
  sentence.clear();
  sentence.reserve(kSentenceCapacity);
  sentence += "$GPRMC,000000,A,";
  sentence += positionFields;
  AppendSpeedText(sentence, speed);
  sentence += ',';
  AppendCourseText(sentence, course);
  sentence += ",000000,,";
  AppendNmeaChecksum(sentence);
}

void WriteGgaSentence(std::string& sentence, std::string_view positionFields, double altitude) {
  sentence.clear();
  sentence.reserve(kSentenceCapacity);
  sentence += "$GPGGA,000000,";
  sentence += positionFields;
  sentence += "1,0,0,";
  // A missing altitude appends nothing, which leaves its field empty between two commas.
  AppendAltitudeText(sentence, altitude);
  sentence += ",,,,,";
  AppendNmeaChecksum(sentence);
}
