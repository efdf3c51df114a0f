/*
 * Builds the satellite, course, position and date sentences of a cycle from one ReceiverFix. Each
 * writer clears the caller's buffer and puts down the address with its comma, then the fields, and
 * appends the checksum last, since that covers the whole body. A missing fix or sky changes what
 * the fields hold, not how many there are. For GSV the caller asks for the count first and then
 * writes each number from 1 up to it.
 */
#include "nmea/ReceiverSentences.h"

#include <algorithm>
#include <cmath>

#include "nmea/FieldTexts.h"
#include "nmea/PositionSentences.h"
#include "nmea/StandardSentences.h"

namespace {

constexpr size_t kSentenceCapacity = 96;
constexpr double kKilometresPerHourPerKnot = 1.852;
constexpr int kFullCircle = 360;
constexpr int kGpsSystemId = 1;

// The nearest whole number of an angle of 0 or more (a half up).
int Rounded(double value) { return static_cast<int>(value + 0.5); }

void Start(std::string& sentence, const ReceiverFix& fix, std::string_view name) {
  sentence.clear();
  sentence.reserve(kSentenceCapacity);
  AppendAddress(sentence, fix.talker, name);
}

// Zero without a fix or without a sky, so a count above zero also proves that `fix.sky` may be
// dereferenced; the GSA writer relies on this.
int UsedCount(const ReceiverFix& fix) { return fix.valid && fix.sky ? fix.sky->usedCount : 0; }

}  // namespace

void WriteGsaSentence(std::string& sentence, const ReceiverFix& fix) {
  Start(sentence, fix, "GSA");
  const int used = UsedCount(fix);
  sentence += used >= 4 ? "A,3," : used == 3 ? "A,2," : "A,1,";
  // The twelve PRN fields, "pp," each or "," when empty, appended at once.
  char fields[3 * kMaxUsedSatellites];
  int length = 0, written = 0;
  // `used > 0` has to come first: it keeps the loop from touching a null sky.
  for (int i = 0; used > 0 && i < fix.sky->inViewCount && written < kMaxUsedSatellites; ++i) {
    const SatelliteInView& satellite = fix.sky->inView[i];
    if (!satellite.used) continue;
    fields[length++] = static_cast<char>('0' + satellite.prn / 10 % 10);
    fields[length++] = static_cast<char>('0' + satellite.prn % 10);
    fields[length++] = ',';
    ++written;
  }
  // Keeps the field count fixed whatever is in use: five satellites give 15 characters, then seven
  // bare commas.
  for (; written < kMaxUsedSatellites; ++written) fields[length++] = ',';
  sentence.append(fields, length);
  const bool known = used > 0 && fix.sky->dopKnown;
  AppendDopText(sentence, known ? fix.sky->pdop : kUnknownDop);
  sentence += ',';
  AppendDopText(sentence, known ? fix.sky->hdop : kUnknownDop);
  sentence += ',';
  AppendDopText(sentence, known ? fix.sky->vdop : kUnknownDop);
  if (fix.talker == "GN") {
    sentence += ',';
    AppendPaddedNumber(sentence, kGpsSystemId, 1);
  }
  AppendNmeaChecksum(sentence);
}

int GsvSentenceCount(const ReceiverFix& fix) {
  const int inView = fix.sky ? fix.sky->inViewCount : 0;
  // Rounds up: 9 in view give (9 + 3) / 4 = 3 sentences. With none in view one sentence still goes
  // out, telling the zero.
  return inView == 0 ? 1 : (inView + kSatellitesPerGsv - 1) / kSatellitesPerGsv;
}

void WriteGsvSentence(std::string& sentence, const ReceiverFix& fix, int number) {
  const int inView = fix.sky ? fix.sky->inViewCount : 0;
  Start(sentence, fix, "GSV");
  AppendPaddedNumber(sentence, GsvSentenceCount(fix), 1);
  sentence += ',';
  AppendPaddedNumber(sentence, number, 1);
  sentence += ',';
  AppendPaddedNumber(sentence, inView, 2);
  // The last sentence stops at the satellites left: with 9 in view, number 3 covers index 8 alone.
  const int end = std::min(inView, number * kSatellitesPerGsv);
  for (int i = (number - 1) * kSatellitesPerGsv; i < end; ++i) {
    const SatelliteInView& satellite = fix.sky->inView[i];
    // ",pp,ee,aaa,ss": each number in its field's width, the block appended at once.
    char block[] = ",00,00,000,00";
    // Fills a field from its right end, so short values keep leading zeros and digits beyond the
    // width are dropped.
    const auto put = [&block](int at, int value, int digits) {
      for (int d = digits - 1; d >= 0; --d, value /= 10) {
        block[at + d] = static_cast<char>('0' + value % 10);
      }
    };
    put(1, satellite.prn % 100, 2);
    put(4, std::clamp(Rounded(satellite.elevation), 0, 90), 2);
    // The remainder is taken after rounding: 359.6 becomes 360 and then 000.
    put(7, Rounded(satellite.azimuth) % kFullCircle, 3);
    put(11, std::clamp(satellite.snr, 0, 99), 2);
    // `sizeof` counts the terminating zero: less 1 is the whole block of 13 characters, less 3
    // ends it after the last comma and leaves the signal field empty.
    sentence.append(block, fix.valid ? sizeof block - 1 : sizeof block - 3);
  }
  AppendNmeaChecksum(sentence);
}

void WriteVtgSentence(std::string& sentence, const ReceiverFix& fix) {
  Start(sentence, fix, "VTG");
  if (!fix.valid) {
    sentence += ",T,,M,,N,,K,N";
    AppendNmeaChecksum(sentence);
    return;
  }
  AppendStandardCourseText(sentence, fix.course);
  sentence += ",T,,M,";
  AppendSpeedText(sentence, fix.speed);
  sentence += ",N,";
  AppendSpeedText(sentence, fix.speed * kKilometresPerHourPerKnot);
  sentence += ",K,A";
  AppendNmeaChecksum(sentence);
}

void WriteGllSentence(std::string& sentence, const ReceiverFix& fix) {
  Start(sentence, fix, "GLL");
  // The position text ends in its own comma, so the time follows directly.
  sentence += fix.position;
  AppendUtcTimeText(sentence, fix.utc);
  sentence += fix.valid ? ",A,A" : ",V,N";
  AppendNmeaChecksum(sentence);
}

void WriteZdaSentence(std::string& sentence, const ReceiverFix& fix) {
  Start(sentence, fix, "ZDA");
  if (!fix.utc.known) {
    // With the address's comma these five make six empty fields, as many as a known time fills.
    sentence += ",,,,,";
    AppendNmeaChecksum(sentence);
    return;
  }
  AppendUtcTimeText(sentence, fix.utc);
  sentence += ',';
  AppendPaddedNumber(sentence, fix.utc.day, 2);
  sentence += ',';
  AppendPaddedNumber(sentence, fix.utc.month, 2);
  sentence += ',';
  AppendPaddedNumber(sentence, fix.utc.year, 4);
  sentence += ",00,00";
  AppendNmeaChecksum(sentence);
}
