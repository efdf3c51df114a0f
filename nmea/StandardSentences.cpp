/*
 * Writes the RMC and GGA sentences of a fix, and the position fields they take ready-made through
 * ReceiverFix. Those fields are built first, from the track point, and the fix only views them, so
 * their buffer must outlive the sentences. Both writers clear the buffer, add the fields in order
 * and close with the checksum.
 */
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
  // The finished text is compared, not the number, because a course just under 360 reaches "360.0"
  // only by rounding. Looking from `start` leaves earlier fields alone.
  if (std::string_view(text).substr(start) == kFullCircle) text.replace(start, text.npos, "0.0");
}

void WriteStandardRmcSentence(std::string& sentence, const ReceiverFix& fix) {
  sentence.clear();
  sentence.reserve(kSentenceCapacity);
  AppendAddress(sentence, fix.talker, "RMC");
  AppendUtcTimeText(sentence, fix.utc);
  sentence += fix.valid ? ",A," : ",V,";
  sentence += fix.position;
  if (fix.valid) {
    AppendSpeedText(sentence, fix.speed);
    sentence += ',';
    AppendStandardCourseText(sentence, fix.course);
  } else {
    // Between the position's closing comma and the one before the date, this comma leaves speed
    // and course empty.
    sentence += ',';
  }
  sentence += ',';
  AppendUtcDateText(sentence, fix.utc);
  sentence += fix.valid ? ",,,A" : ",,,N";
  AppendNmeaChecksum(sentence);
}

void WriteStandardGgaSentence(std::string& sentence, const ReceiverFix& fix) {
  sentence.clear();
  sentence.reserve(kSentenceCapacity);
  AppendAddress(sentence, fix.talker, "GGA");
  AppendUtcTimeText(sentence, fix.utc);
  sentence += ',';
  sentence += fix.position;
  const bool dop = fix.valid && fix.sky && fix.sky->dopKnown;
  sentence += fix.valid ? "1," : "0,";
  AppendPaddedNumber(sentence, fix.valid && fix.sky ? fix.sky->usedCount : 0, 2);
  sentence += ',';
  AppendDopText(sentence, dop ? fix.sky->hdop : kUnknownDop);
  sentence += ',';
  AppendAltitudeText(sentence, fix.altitude);
  // Both endings hold five commas, so the later fields keep their places with or without an
  // altitude.
  sentence += fix.altitude == kMissingField ? ",,,,," : ",M,,,,";
  AppendNmeaChecksum(sentence);
}
