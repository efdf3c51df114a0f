// The sentences of a receiver's cycle, written from a fix and a sky made by hand: each field where
// NMEA 0183 puts it, the talker, the forms of a lost fix, and the 82 characters at the widest.
// Expected sentences, checksums included, are written out by hand.
#include "nmea/ReceiverSentences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "nmea/StandardSentences.h"

namespace {

// The fields are known, year, month, day, hour, minute, second and hundredths. The sentences tell
// this one as 235959.99 and 311224.
const UtcTime kYearEnd{true, 2024, 12, 31, 23, 59, 59, 99};
// Month, day, hour, minute, second and hundredths are single digits, so a missing zero pad shows:
// 070809.05,01,01 in ZDA.
const UtcTime kEarly{true, 2005, 1, 1, 7, 8, 9, 5};
// The closing comma belongs to the text: the writers put the next field straight after it, as in
// W,1,05 of GGA or W,235959.99 of GLL.
const char kPosition[] = "3352.1280,S,15112.5580,W,";

// Six in view, highest first; the five at 5 degrees or more in use. Rounding: 89.6 is 90, an
// azimuth of 359.6 is 0, 358.9 is 359.
Sky SixInView() {
  Sky sky;
  const SatelliteInView satellites[] = {
      {7, 89.6, 359.6, 50, true}, {2, 61.2, 45.4, 46, true},  {30, 45.0, 358.9, 41, true},
      {5, 5.4, 180.2, 23, true},  {13, 5.0, 270.4, 22, true}, {31, 4.3, 90.0, 22, false},
  };
  for (const SatelliteInView& satellite : satellites) sky.inView[sky.inViewCount++] = satellite;
  // Set by hand, so it must agree with the flags above: the first five are marked as used,
  // satellite 31 is not.
  sky.usedCount = 5;
  sky.dopKnown = true;
  sky.pdop = 1.874;
  sky.hdop = 1.016;
  sky.vdop = 1.5749;
  return sky;
}

// Three in view and in use: no dilution.
Sky ThreeInView() {
  Sky sky = SixInView();
  // Only the counts shrink. The other three satellites stay in the array beyond the count, and
  // must not turn up in a sentence.
  sky.inViewCount = sky.usedCount = 3;
  // The three dilutions keep the values of SixInView, so the 99.99 expected for this sky can come
  // only from this flag.
  sky.dopKnown = false;
  return sky;
}

// The whole constellation in view, all fields at their widest.
Sky AllInView() {
  Sky sky;
  for (int i = 0; i < kConstellationSize; ++i) {
    // Falls by a degree per satellite and stops at 10, so that each elevation has two digits.
    // Satellite 21 (i = 20) gets 12, satellites 23 and 24 both get 10.
    const double elevation = std::max(10, 32 - i);
    const int snr =
        20 + static_cast<int>(std::lround(30 * std::sin(elevation * std::numbers::pi / 180)));
    // The flag marks the leading kMaxUsedSatellites as used, in step with usedCount below.
    sky.inView[i] = {i + 1, elevation, 359.4, snr, i < kMaxUsedSatellites};
  }
  sky.inViewCount = kConstellationSize;
  sky.usedCount = kMaxUsedSatellites;
  sky.dopKnown = true;
  sky.pdop = sky.hdop = sky.vdop = 1e9;
  return sky;
}

// Keeps the pointer, not a copy, so the sky must outlive the fix. The valid flag stays at its
// default, which the status A expected of these fixes relies on.
ReceiverFix Fix(const Sky* sky, std::string_view talker = "GP") {
  ReceiverFix fix;
  fix.talker = talker;
  fix.utc = kYearEnd;
  fix.position = kPosition;
  // In feet: GGA tells it in metres, 1000 * 0.3048 = 304.8.
  fix.altitude = 1000;
  // In knots, written to four decimals as 12.3457. VTG adds km/h, 12.34567 * 1.852 = 22.8642.
  fix.speed = 12.34567;
  fix.course = 45.2;
  fix.sky = sky;
  return fix;
}

// The fix lost: the last position kept, speed and course unknown.
ReceiverFix Lost(const Sky* sky, std::string_view talker = "GP") {
  ReceiverFix fix = Fix(sky, talker);
  // Speed, course and sky keep their values, so the fields expected to be empty must be emptied
  // because of this flag alone.
  fix.valid = false;
  return fix;
}

// Lost before any fix: no position either.
ReceiverFix NeverFixed(const Sky* sky, std::string_view talker = "GP") {
  ReceiverFix fix = Lost(sky, talker);
  fix.position = kNoPositionFields;
  // GGA then leaves out the unit M along with the number, while the commas of both fields stay.
  fix.altitude = kMissingField;
  return fix;
}

using Writer = std::function<void(std::string&, const ReceiverFix&)>;

// Binds the sentence number, counted from 1, so that GSV fits the same Writer signature as the
// sentences without one.
Writer Gsv(int number) {
  return [number](std::string& sentence, const ReceiverFix& fix) {
    WriteGsvSentence(sentence, fix, number);
  };
}

struct Case {
  const char* what;
  Writer write;
  ReceiverFix fix;
  const char* sentence;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  // The writers must replace what the buffer holds: one that appended would leave this text in
  // front and fail the comparison.
  std::string sentence = "left over from the last sentence";
  c.write(sentence, c.fix);
  EXPECT_EQ(sentence, c.sentence);
  EXPECT_LE(sentence.size(), kMaxSentenceLength);
}

TEST(ReceiverSentences, FieldsWhereNmeaPutsThem) {
  // The sky called none has just the defaults of Sky: no satellites and no known dilution.
  const Sky six = SixInView(), three = ThreeInView(), none;
  ReceiverFix stillEarly = Fix(&six, "GN");
  stillEarly.utc = kEarly;
  // A speed of 0 is a known speed and is written as 0.0000, unlike the empty field of a lost fix.
  stillEarly.speed = 0;
  stillEarly.course = 359.96;  // a full circle is 0
  // GSA's mode follows the satellites in use: none gives 1, three give 2, five give 3. Its twelve
  // number fields keep their places when empty, so five numbers are followed by seven empty fields
  // before the dilutions.
  const Case cases[] = {
      {"GGA: the sky's count and horizontal dilution", WriteStandardGgaSentence, Fix(&six),
       "$GPGGA,235959.99,3352.1280,S,15112.5580,W,1,05,1.02,304.8,M,,,,*0A"},
      {"GGA: three in use give no dilution: 99.99, as receivers send it", WriteStandardGgaSentence,
       Fix(&three), "$GPGGA,235959.99,3352.1280,S,15112.5580,W,1,03,99.99,304.8,M,,,,*3F"},
      {"RMC under GN", WriteStandardRmcSentence, Fix(&six, "GN"),
       "$GNRMC,235959.99,A,3352.1280,S,15112.5580,W,12.3457,45.2,311224,,,A*7E"},
      {"GSA: the used ones highest first, twelve fields", WriteGsaSentence, Fix(&six),
       "$GPGSA,A,3,07,02,30,05,13,,,,,,,,1.87,1.02,1.57*0D"},
      {"GSA under GN: GPS's system id", WriteGsaSentence, Fix(&six, "GN"),
       "$GNGSA,A,3,07,02,30,05,13,,,,,,,,1.87,1.02,1.57,1*0E"},
      {"GSA: three in use, 2D, no dilution", WriteGsaSentence, Fix(&three),
       "$GPGSA,A,2,07,02,30,,,,,,,,,,99.99,99.99,99.99*35"},
      {"GSA: none in view", WriteGsaSentence, Fix(&none),
       "$GPGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99*30"},
      {"GSV 1 of 2: four satellites", Gsv(1), Fix(&six),
       "$GPGSV,2,1,06,07,90,000,50,02,61,045,46,30,45,359,41,05,05,180,23*71"},
      {"GSV 2 of 2: the two left, no empty fields after them", Gsv(2), Fix(&six),
       "$GPGSV,2,2,06,13,05,270,22,31,04,090,22*72"},
      {"GSV: none in view", Gsv(1), Fix(&none), "$GPGSV,1,1,00*79"},
      {"VTG: true course, knots, km/h", WriteVtgSentence, Fix(&six),
       "$GPVTG,45.2,T,,M,12.3457,N,22.8642,K,A*30"},
      {"VTG standing still, a full circle's course", WriteVtgSentence, stillEarly,
       "$GNVTG,0.0,T,,M,0.0000,N,0.0000,K,A*13"},
      {"GLL", WriteGllSentence, Fix(&six), "$GPGLL,3352.1280,S,15112.5580,W,235959.99,A,A*65"},
      {"ZDA", WriteZdaSentence, Fix(&six), "$GPZDA,235959.99,31,12,2024,00,00*62"},
      {"ZDA under GN, day and month padded", WriteZdaSentence, stillEarly,
       "$GNZDA,070809.05,01,01,2005,00,00*7C"},
  };
  for (const Case& c : cases) Check(c);
  EXPECT_EQ(GsvSentenceCount(Fix(&six)), 2);
  // Four satellites go into a sentence, so six need two. An empty sky still takes one, the
  // sentence that says 00 in view.
  EXPECT_EQ(GsvSentenceCount(Fix(&none)), 1);
}

// The sky here still has five in use and a known dilution, yet GGA must say 00 and 99.99 and GSA
// must list no numbers: an invalid fix overrules its sky. GSV goes on listing the satellites with
// elevation and azimuth and empties only the signal strength.
TEST(ReceiverSentences, ALostFixSaysSo) {
  const Sky six = SixInView();
  const Case cases[] = {
      {"GGA: quality 0, none in use, the last position", WriteStandardGgaSentence, Lost(&six),
       "$GPGGA,235959.99,3352.1280,S,15112.5580,W,0,00,99.99,304.8,M,,,,*3D"},
      {"GGA never fixed: no position", WriteStandardGgaSentence, NeverFixed(&six, "GN"),
       "$GNGGA,235959.99,,,,,0,00,99.99,,,,,,*79"},
      {"RMC: status V, mode N, no speed or course", WriteStandardRmcSentence, Lost(&six),
       "$GPRMC,235959.99,V,3352.1280,S,15112.5580,W,,,311224,,,N*4D"},
      {"RMC never fixed", WriteStandardRmcSentence, NeverFixed(&six),
       "$GPRMC,235959.99,V,,,,,,,311224,,,N*7B"},
      {"GSA: mode 1, nothing in use", WriteGsaSentence, Lost(&six),
       "$GPGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99*30"},
      {"GSA under GN", WriteGsaSentence, Lost(&six, "GN"),
       "$GNGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99,1*33"},
      {"GSV: the sky still there, nothing tracked", Gsv(1), Lost(&six),
       "$GPGSV,2,1,06,07,90,000,,02,61,045,,30,45,359,,05,05,180,*72"},
      {"GSV 2 of 2", Gsv(2), Lost(&six), "$GPGSV,2,2,06,13,05,270,,31,04,090,*72"},
      {"VTG: mode N", WriteVtgSentence, Lost(&six), "$GPVTG,,T,,M,,N,,K,N*2C"},
      {"GLL: status V, mode N", WriteGllSentence, Lost(&six),
       "$GPGLL,3352.1280,S,15112.5580,W,235959.99,V,N*7D"},
      {"GLL never fixed", WriteGllSentence, NeverFixed(&six), "$GPGLL,,,,,235959.99,V,N*4B"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ReceiverSentences, NoTimeLeavesTheDateFieldsEmpty) {
  // ZDA tells only the time and date, so it has to work without a sky.
  ReceiverFix fix = Fix(nullptr);
  fix.utc = UtcTime{};
  std::string sentence;
  WriteZdaSentence(sentence, fix);
  // The two zone fields, 00,00 beside a known time, are empty as well; the six commas remain.
  EXPECT_EQ(sentence, "$GPZDA,,,,,,*48");
}

// Every field at its widest still fits: the whole constellation in view over six GSV sentences,
// twelve in use and dilutions beyond any geometry (capped at 99.99, as receivers cap them).
TEST(ReceiverSentences, WidestFieldsStayWithin82Characters) {
  const Sky all = AllInView();
  const ReceiverFix fix = Fix(&all, "GN");
  // Twenty-four satellites at four to a sentence. The loop below and the text expected after it
  // build on this count, so the test stops here if it differs.
  ASSERT_EQ(GsvSentenceCount(fix), 6);
  std::string sentence;
  for (int n = 1; n <= 6; ++n) {
    WriteGsvSentence(sentence, fix, n);
    EXPECT_LE(sentence.size(), kMaxSentenceLength) << sentence;
  }
  // The buffer still holds the sixth sentence, satellites 21 to 24. The strength of 21 is 20 +
  // round(30 * sin 12°) = 20 + 6 = 26.
  EXPECT_EQ(sentence, "$GNGSV,6,6,24,21,12,359,26,22,11,359,26,23,10,359,25,24,10,359,25*66");
  WriteGsaSentence(sentence, fix);
  EXPECT_EQ(sentence, "$GNGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,12,99.99,99.99,99.99,1*32");
  ReceiverFix farthest = fix;
  const UtcTime last{true, 9999, 12, 31, 23, 59, 59, 99};
  farthest.utc = last;
  // The largest degrees of latitude and longitude, both with the minus side's letter.
  farthest.position = "9000.0000,S,18000.0000,W,";
  for (const Writer& write :
       {Writer(WriteZdaSentence), Writer(WriteGllSentence), Writer(WriteStandardGgaSentence),
        Writer(WriteStandardRmcSentence), Writer(WriteVtgSentence)}) {
    write(sentence, farthest);
    // Only the length counts here; the sentence is printed if it is too long.
    EXPECT_LE(sentence.size(), kMaxSentenceLength) << sentence;
  }
}

// The cap has to hold after rounding too: 99.996 would otherwise become 100.00, one character
// wider. NaN needs care of its own, since each ordering comparison with it is false.
TEST(ReceiverSentences, DilutionText) {
  struct DopCase {
    double dop;
    const char* text;
  };
  const DopCase cases[] = {{0.5, "0.50"},     {0.994, "0.99"},     {0.996, "1.00"},
                           {12.346, "12.35"}, {99.99, "99.99"},    {99.996, "99.99"},
                           {1e300, "99.99"},  {INFINITY, "99.99"}, {NAN, "99.99"}};
  for (const DopCase& c : cases) {
    // Text already in the buffer must stay, as this function appends a field where the sentence
    // writers start afresh.
    std::string text = "x,";
    AppendDopText(text, c.dop);
    EXPECT_EQ(text, std::string("x,") + c.text) << c.dop;
  }
}

}  // namespace
