#include "nmea/ReceiverSentences.h"

#include <algorithm>
#include <cmath>

#include "nmea/FieldTexts.h"
#include "nmea/PositionSentences.h"
#include "nmea/SentenceBuffer.h"
#include "nmea/SentenceFields.h"
#include "nmea/StandardSentences.h"

namespace {

constexpr double kKilometresPerHourPerKnot = 1.852;
constexpr int kFullCircle = 360;
constexpr int kGpsSystemId = 1;

// The nearest whole number of an angle of 0 or more (a half up).
int Rounded(double value) { return static_cast<int>(value + 0.5); }

// Zero without a fix or without a sky, so a count above zero also proves that `fix.sky` may be
// dereferenced; the GSA writer relies on this.
int UsedCount(const ReceiverFix& fix) { return fix.valid && fix.sky ? fix.sky->usedCount : 0; }

}  // namespace

void WriteGsaSentence(std::string& sentence, const ReceiverFix& fix) {
  SentenceBuffer text(sentence, fix.talker, "GSA");
  const int used = UsedCount(fix);
  text.Put(used >= 4 ? "A,3," : used == 3 ? "A,2," : "A,1,");
  // The twelve PRN fields, "pp," each or "," when empty.
  int written = 0;
  for (int i = 0; used > 0 && i < fix.sky->inViewCount && written < kMaxUsedSatellites; ++i) {
    const SatelliteInView& satellite = fix.sky->inView[i];
    if (!satellite.used) continue;
    text.PutDigits(satellite.prn % 100, 2);
    text.Put(',');
    ++written;
  }
  for (; written < kMaxUsedSatellites; ++written) text.Put(',');
  const bool known = used > 0 && fix.sky->dopKnown;
  PutDop(text, known ? fix.sky->pdop : kUnknownDop);
  text.Put(',');
  PutDop(text, known ? fix.sky->hdop : kUnknownDop);
  text.Put(',');
  PutDop(text, known ? fix.sky->vdop : kUnknownDop);
  if (fix.talker == "GN") {
    text.Put(',');
    text.PutSmall(kGpsSystemId);
  }
  text.Finish();
}

int GsvSentenceCount(const ReceiverFix& fix) {
  const int inView = fix.sky ? fix.sky->inViewCount : 0;
  // Rounds up: 9 in view give (9 + 3) / 4 = 3 sentences. With none in view one sentence still goes
  // out, telling the zero.
  return inView == 0 ? 1 : (inView + kSatellitesPerGsv - 1) / kSatellitesPerGsv;
}

void WriteGsvSentence(std::string& sentence, const ReceiverFix& fix, int number) {
  const int inView = fix.sky ? fix.sky->inViewCount : 0;
  SentenceBuffer text(sentence, fix.talker, "GSV");
  text.PutSmall(GsvSentenceCount(fix));
  text.Put(',');
  text.PutSmall(number);
  text.Put(',');
  text.PutDigits(inView, 2);
  // ",pp,ee,aaa,ss" a satellite, each number in its field's width, written at places fixed in
  // a block of its own so that the digits need no running end. Without a fix no signal is
  // tracked: each block ends at the comma before it, the next one written over the rest.
  constexpr int kBlock = 13;
  const int stride = fix.valid ? kBlock : kBlock - 2;
  char blocks[kSatellitesPerGsv * kBlock];
  char* block = blocks;
  const auto put = [](char* at, int value, int digits) {
    for (int d = digits - 1; d >= 0; --d, value /= 10) at[d] = static_cast<char>('0' + value % 10);
  };
  const int end = std::min(inView, number * kSatellitesPerGsv);
  for (int i = (number - 1) * kSatellitesPerGsv; i < end; ++i, block += stride) {
    const SatelliteInView& satellite = fix.sky->inView[i];
    std::copy_n(",00,00,000,00", kBlock, block);
    put(block + 1, satellite.prn % 100, 2);
    put(block + 4, std::clamp(Rounded(satellite.elevation), 0, 90), 2);
    put(block + 7, Rounded(satellite.azimuth) % kFullCircle, 3);
    put(block + 11, std::clamp(satellite.snr, 0, 99), 2);
  }
  text.Put(std::string_view(blocks, static_cast<size_t>(block - blocks)));
  text.Finish();
}

void WriteVtgSentence(std::string& sentence, const ReceiverFix& fix) {
  SentenceBuffer text(sentence, fix.talker, "VTG");
  if (!fix.valid) {
    text.Put(",T,,M,,N,,K,N");
    text.Finish();
    return;
  }
  PutStandardCourse(text, fix.course);
  text.Put(",T,,M,");
  PutSpeed(text, fix.speed);
  text.Put(",N,");
  PutSpeed(text, fix.speed * kKilometresPerHourPerKnot);
  text.Put(",K,A");
  text.Finish();
}

void WriteGllSentence(std::string& sentence, const ReceiverFix& fix) {
  SentenceBuffer text(sentence, fix.talker, "GLL", fix.position.size());
  text.Put(fix.position);
  text.PutUtcTime(fix.utc);
  text.Put(fix.valid ? ",A,A" : ",V,N");
  text.Finish();
}

void WriteZdaSentence(std::string& sentence, const ReceiverFix& fix) {
  SentenceBuffer text(sentence, fix.talker, "ZDA");
  if (!fix.utc.known) {
    text.Put(",,,,,");
    text.Finish();
    return;
  }
  text.PutUtcTime(fix.utc);
  text.Put(',');
  text.PutDigits(fix.utc.day, 2);
  text.Put(',');
  text.PutDigits(fix.utc.month, 2);
  text.Put(',');
  text.PutDigits(fix.utc.year, 4);
  text.Put(",00,00");
  text.Finish();
}
