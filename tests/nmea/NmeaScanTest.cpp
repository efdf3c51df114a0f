// The scanner of NMEA sentences: the field texts of times, dates, positions and numbers, the split
// of a sentence at its checksum and commas, and its fields read by kind.
#include "nmea/NmeaScan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include "track/DayNumber.h"

namespace {

TEST(NmeaFields, TimesOfDay) {
  struct Case {
    const char* text;
    bool ok;
    int32_t millisecond;
  };
  const Case cases[] = {
      {"000000", true, 0},          {"235959", true, 86399000},
      {"123456.7", true, 45296700}, {"123456.789123", true, 45296789},
      {"123456.", true, 45296000},  {"240000", false, 0},
      {"126000", false, 0},         {"120060", false, 0},
      {"12000", false, 0},          {"1200a0", false, 0},
      {"120000,5", false, 0},       {"120000.5x", false, 0},
  };
  for (const Case& c : cases) {
    int32_t millisecond = -1;
    EXPECT_EQ(ParseTimeOfDay(c.text, millisecond), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(millisecond, c.millisecond) << c.text;
    }
  }
}

TEST(NmeaFields, ShortDates) {
  int32_t day = 0;
  ASSERT_TRUE(ParseShortDate("290224", day));
  EXPECT_EQ(day, EncodeDate(2024, 2, 29));
  ASSERT_TRUE(ParseShortDate("311279", day));
  EXPECT_EQ(day, EncodeDate(2079, 12, 31));
  ASSERT_TRUE(ParseShortDate("010180", day));
  EXPECT_EQ(day, EncodeDate(1980, 1, 1));
  for (const char* text : {"290223", "000124", "011324", "01012", "0101245", "01a124", ""})
    EXPECT_FALSE(ParseShortDate(text, day)) << text;
}

TEST(NmeaFields, Positions) {
  struct Case {
    const char* value;
    const char* hemisphere;
    bool latitude;
    bool ok;
    double degrees;
  };
  const Case cases[] = {
      {"4706.000", "N", true, true, 47.1},
      {"4706.000", "S", true, true, -47.1},
      {"0000.0000", "N", true, true, 0},
      {"9000.000", "S", true, true, -90},
      {"9000.001", "N", true, false, 0},
      {"4760.000", "N", true, false, 0},
      {"706.000", "N", true, true, 7.1},  // leading zero left out
      {"14706.000", "N", true, false, 0},
      {"4706.000", "E", true, false, 0},
      {"4706.000", "", true, false, 0},
      {"", "N", true, false, 0},
      {"47O6.000", "N", true, false, 0},
      {"4706.0-1", "N", true, false, 0},
      {"4706", "N", true, true, 47.1},
      {"00830.000", "E", false, true, 8.5},
      {"17959.999", "W", false, true, -(179 + 59.999 / 60)},
      {"18000.000", "W", false, true, -180},
      {"18000.001", "W", false, false, 0},
      {"00830.000", "N", false, false, 0},
      {"0830.5", "E", false, true, 8.5 + 0.5 / 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + "," + c.hemisphere);
    double degrees = 12345;
    const bool ok = c.latitude ? ParseLatitude(c.value, c.hemisphere, degrees)
                               : ParseLongitude(c.value, c.hemisphere, degrees);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_NEAR(degrees, c.degrees, 1e-12);
    }
  }
}

// The minutes are read to the same double as their text alone, short or long, so a log's
// positions do not move by a rounding.
TEST(NmeaFields, PositionsHoldTheirMinutesExactly) {
  for (const char* minutes : {"07.038", "59.9999999", "00.1", "07.", "12.3456789012345",
                              "12.34567890123456", "07.0380000000000000001"}) {
    SCOPED_TRACE(minutes);
    double degrees = 0;
    ASSERT_TRUE(ParseLatitude(std::string("48") + minutes, "S", degrees));
    EXPECT_EQ(degrees, -(48 + std::strtod(minutes, nullptr) / 60.0));
  }
  double degrees = 0;
  for (const char* value : {"4807.03.8", "4807.0x", "4807.12345678901234567x", "48.07"})
    EXPECT_FALSE(ParseLatitude(value, "N", degrees)) << value;
}

TEST(NmeaFields, Numbers) {
  double value = 0;
  ASSERT_TRUE(ParseNmeaNumber("-12.5", value));
  EXPECT_EQ(value, -12.5);
  ASSERT_TRUE(ParseNmeaNumber("+3", value));
  EXPECT_EQ(value, 3);
  for (const char* text : {"", "1e3", "inf", "nan", "1-2", "--1", "1.2.3", " 1", "0x10", ".", "-"})
    EXPECT_FALSE(ParseNmeaNumber(text, value)) << text;
  // Correctly rounded, short or long, as the C library reads them.
  for (const char* text :
       {"0.1", "4706.123456", "-0.000001", "12.", ".5", "999999999999999", "0.300000000000000004",
        "1234567890123456789.25", "00830.00000000000000001"}) {
    ASSERT_TRUE(ParseNmeaNumber(text, value)) << text;
    EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
  }
}

TEST(NmeaFields, SentencesSplitAtTheirChecksumAndCommas) {
  NmeaSentence sentence;
  ASSERT_EQ(SplitSentence("$GPGLL,4916.45,N,12311.12,W,225444,A*1D  ", sentence),
            SentenceSplit::BadChecksum);
  ASSERT_EQ(SplitSentence("$GPGLL,4916.45,N,12311.12,W,225444,A*31  ", sentence),
            SentenceSplit::Ok);
  EXPECT_EQ(sentence.address, "GPGLL");
  EXPECT_EQ(sentence.Formatter(), "GLL");
  EXPECT_EQ(sentence.fieldCount, 6);
  EXPECT_EQ(sentence.Field(0), "4916.45");
  EXPECT_EQ(sentence.Field(5), "A");
  EXPECT_EQ(sentence.Field(6), "");
  ASSERT_EQ(SplitSentence("!AIVDM,1,1,,B,x,0*5c", sentence), SentenceSplit::BadChecksum);
  ASSERT_EQ(SplitSentence("$GPTXT,a,,b", sentence), SentenceSplit::Ok);
  EXPECT_EQ(sentence.fieldCount, 3);
  EXPECT_EQ(sentence.Field(1), "");
  ASSERT_EQ(SplitSentence("$GPZDA", sentence), SentenceSplit::Ok);
  EXPECT_EQ(sentence.fieldCount, 0);
  for (const char* text : {"GPGLL,1", "$", "$,1,2", "$gpgll,1", "$GP GLL,1", ""})
    EXPECT_EQ(SplitSentence(text, sentence), SentenceSplit::NotASentence) << text;
  EXPECT_EQ(SplitSentence("$GPGLL,1*3", sentence), SentenceSplit::BadChecksum);
  EXPECT_EQ(SplitSentence("$GPGLL,1*", sentence), SentenceSplit::BadChecksum);
}

// The split reads eight bytes at a time: a byte that is not printable, a comma or the checksum's
// bytes tell the same wherever they fall in a word or in the bytes after the last whole one.
TEST(NmeaFields, EveryPlaceInASentenceCountsTheSame) {
  const std::string base = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
  const auto checked = [](std::string sentence) {
    unsigned sum = 0;
    for (size_t i = 1; i < sentence.size(); ++i) sum ^= static_cast<unsigned char>(sentence[i]);
    char hex[4];
    std::snprintf(hex, sizeof hex, "*%02X", sum);
    return sentence + hex;
  };
  NmeaSentence sentence;
  for (size_t at = 1; at < base.size(); ++at) {
    SCOPED_TRACE(at);
    for (const char bad : {'\0', '\t', '\x1F', '\x7F', '\x80', '\xFF'}) {
      std::string text = base;
      text[at] = bad;
      EXPECT_EQ(SplitSentence(checked(text), sentence), SentenceSplit::NotASentence);
      // A tab at the end of a sentence without a checksum is a trailing blank.
      if (bad != '\t' || at + 1 < base.size()) {
        EXPECT_EQ(SplitSentence(text, sentence), SentenceSplit::NotASentence);
      }
    }
    // A comma put in: one field more, split where it stands.
    std::string text = base;
    text.insert(at + 1, ",");
    const size_t firstComma = text.find(',');
    const std::string withSum = checked(text);  // the views point into it
    ASSERT_EQ(SplitSentence(withSum, sentence), SentenceSplit::Ok);
    EXPECT_EQ(sentence.address, text.substr(1, firstComma - 1));
    ASSERT_EQ(sentence.fieldCount, 15);
    std::string joined(sentence.address);
    for (int i = 0; i < sentence.fieldCount; ++i) joined += "," + std::string(sentence.fields[i]);
    EXPECT_EQ(joined, text.substr(1));
    // One byte changed: the checksum no longer matches.
    text = checked(base);
    text[at] = text[at] == 'Z' ? 'Y' : 'Z';
    EXPECT_EQ(SplitSentence(text, sentence), SentenceSplit::BadChecksum);
  }
  // Bytes after the checksum are a sentence's too.
  EXPECT_EQ(SplitSentence(checked(base) + "\x01", sentence), SentenceSplit::NotASentence);
  // Beyond kMaxNmeaFields the fields are not kept; the last kept ends at its comma.
  std::string many = "$GPXXX";
  for (int i = 0; i < kMaxNmeaFields + 5; ++i) many += "," + std::to_string(i);
  many = checked(many);
  ASSERT_EQ(SplitSentence(many, sentence), SentenceSplit::Ok);
  ASSERT_EQ(sentence.fieldCount, kMaxNmeaFields);
  EXPECT_EQ(sentence.fields[kMaxNmeaFields - 1], std::to_string(kMaxNmeaFields - 1));
}

TEST(NmeaScan, FieldsReadByTheirKinds) {
  NmeaSentence sentence;
  ASSERT_EQ(
      SplitSentence("$GPRMC,123519.5,A,4807.038,N,01131.000,E,022.4,-8,230394,x,,A", sentence),
      SentenceSplit::Ok);
  std::optional<int32_t> time, date, whole;
  std::optional<double> latitude, longitude, knots;
  char status = 0;
  std::string_view text;
  EXPECT_EQ(NmeaScan<"tclofid_s">(sentence, &time, &status, &latitude, &longitude, &knots, &whole,
                                  &date, &text),
            0u);
  EXPECT_EQ(time, ((12 * 60 + 35) * 60 + 19) * 1000 + 500);
  EXPECT_EQ(status, 'A');
  EXPECT_NEAR(*latitude, 48 + 7.038 / 60, 1e-12);
  EXPECT_NEAR(*longitude, 11 + 31.0 / 60, 1e-12);
  EXPECT_EQ(knots, 22.4);
  EXPECT_EQ(whole, -8);
  EXPECT_EQ(date, EncodeDate(1994, 3, 23));
  EXPECT_EQ(text, "");  // the empty field after the "x" passed over
}

TEST(NmeaScan, EmptyFieldsLeaveTheirTargetsEmptyAndBrokenOnesAreFaults) {
  struct Case {
    const char* sentence;
    ScanFaults faults;  // of the kinds "tlfic"
    bool timeGiven, latitudeGiven, numberGiven, wholeGiven;
  };
  const Case cases[] = {
      {"$GPXXX,120000,4807.0,N,1.5,7,A", 0, true, true, true, true},
      {"$GPXXX,,,,,,", 0, false, false, false, false},
      {"$GPXXX", 0, false, false, false, false},  // fields beyond the end
      {"$GPXXX,250000,4807.0,N,1.5,7,A", ScanFault(0), false, true, true, true},
      {"$GPXXX,120000,4807.0,,1.5,7,A", ScanFault(1), true, false, true, true},
      {"$GPXXX,120000,,N,1.5,7,A", 0, true, false, true, true},
      {"$GPXXX,120000,9100.0,N,1e3,7.5,AB",
       ScanFault(1) | ScanFault(2) | ScanFault(3) | ScanFault(4), true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    NmeaSentence sentence;
    ASSERT_EQ(SplitSentence(c.sentence, sentence), SentenceSplit::Ok);
    std::optional<int32_t> time = -1, whole = -1;
    std::optional<double> latitude = -1, number = -1;
    char letter = '?';
    EXPECT_EQ(NmeaScan<"tlfic">(sentence, &time, &latitude, &number, &whole, &letter), c.faults);
    EXPECT_EQ(time.has_value(), c.timeGiven);
    EXPECT_EQ(latitude.has_value(), c.latitudeGiven);
    EXPECT_EQ(number.has_value(), c.numberGiven);
    EXPECT_EQ(whole.has_value(), c.wholeGiven);
  }
}

TEST(NmeaScan, ChecksumsMatchInEitherCase) {
  struct Case {
    const char* given;
    bool matches;
  };
  // The body "GPVTG,x" sums to 0x06; "abc" to 0x60.
  for (const Case& c : std::initializer_list<Case>{
           {"06", true}, {"6", false}, {"006", false}, {"07", false}, {"0G", false}, {"", false}}) {
    EXPECT_EQ(ChecksumMatches(c.given, "GPVTG,x"), c.matches) << c.given;
  }
  EXPECT_TRUE(ChecksumMatches("60", "abc"));
  EXPECT_TRUE(ChecksumMatches("4b", "GPGGA,1"));
  EXPECT_TRUE(ChecksumMatches("4B", "GPGGA,1"));
}

}  // namespace
