// The bit string, the six-bit text, the armouring and the sentences, against values worked by
// hand from the message layouts and against public example sentences.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ais/AisMessages.h"
#include "ais/AisSentences.h"
#include "ais/SixBit.h"
#include "ais/TurnRate.h"
#include "nmea/NmeaScan.h"

namespace {

std::string BitText(const AisBits& bits) {
  std::string text;
  for (size_t i = 0; i < bits.Size(); ++i) text += bits.Bit(i) ? '1' : '0';
  return text;
}

// The six-bit characters of a text field read back as a decoder reads them, '@' included.
std::string TextAt(const AisBits& bits, size_t from, int characters) {
  std::string text;
  for (int c = 0; c < characters; ++c) {
    unsigned value = 0;
    for (size_t b = 0; b < 6; ++b) value = value << 1 | bits.Bit(from + c * 6 + b);
    text += static_cast<char>(value < 32 ? value + 64 : value);
  }
  return text;
}

TEST(AisBits, FieldsGoHighestBitFirstInTheirWidth) {
  struct Case {
    const char* what;
    bool isSigned;
    int64_t value;
    int width;
    const char* bits;
  };
  const Case cases[] = {
      {"unsigned", false, 5, 3, "101"},
      {"unsigned padded", false, 5, 6, "000101"},
      {"a flag", false, 1, 1, "1"},
      {"wider than its field: the high bits dropped", false, 0b11010, 3, "010"},
      {"38 bits", false, (int64_t{1} << 37) | 1, 38, "10000000000000000000000000000000000001"},
      {"signed minus one", true, -1, 8, "11111111"},
      {"signed, its lowest", true, -128, 8, "10000000"},
      {"signed positive", true, 126, 8, "01111110"},
      {"-180 degrees in 28 bits: 0x9900D00", true, -108000000, 28, "1001100100000000110100000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AisBits bits;
    if (c.isSigned)
      bits.PutSigned(c.value, c.width);
    else
      bits.PutUnsigned(static_cast<uint64_t>(c.value), c.width);
    EXPECT_EQ(BitText(bits), c.bits);
  }
  AisBits two;
  two.PutUnsigned(1, 2);
  two.PutSigned(-2, 3);
  EXPECT_EQ(BitText(two), "01110") << "one field after the other";
}

TEST(SixBitText, TheAlphabetUpperCaseQuestionMarksAndPadding) {
  struct Case {
    const char* text;
    int characters;
    const char* sent;
  };
  const Case cases[] = {
      {"MT.MITCHELL", 20, "MT.MITCHELL@@@@@@@@@"},
      {"Sea Wolf 2", 12, "SEA WOLF 2@@"},
      {"[\\]^_ !\"#$%&'()*+,-./:;<=>?", 27, "[\\]^_ !\"#$%&'()*+,-./:;<=>?"},
      {"a{b}c|d~e`f\x7f", 12, "A?B?C?D?E?F?"},
      {"M\xc3\xb6we \xe2\x82\xac"
       "5",
       8, "M?WE ?5@"},  // one '?' for each UTF-8 character
      {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "??"},
      {"AB@CD", 5, "AB@CD"},
      {"TWENTY ONE CHARACTERS", 20, "TWENTY ONE CHARACTER"},
      {"", 3, "@@@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AisBits bits;
    bits.PutText(c.text, c.characters);
    ASSERT_EQ(bits.Size(), static_cast<size_t>(c.characters) * 6);
    EXPECT_EQ(TextAt(bits, 0, c.characters), std::string(c.sent).substr(0, c.characters));
  }
}

TEST(SixBitText, TellsWhatDoesNotComeThrough) {
  struct Case {
    const char* text;
    bool cut, replaced, endsEarly;
  };
  const Case cases[] = {
      {"SEA WOLF?", false, false, false},
      {"sea wolf", false, false, false},
      {"SEA~WOLF", false, true, false},
      {"SEA@WOLF", false, false, true},
      {"TWENTY CHARACTERS OK", false, false, false},
      {"TWENTY ONE CHARACTERS", true, false, false},
      {"M\xc3\xb6we 20 characters.", false, true, false},  // 20 characters of 21 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SixBitFit fit = SixBitFitOf(c.text, 20);
    EXPECT_EQ(fit.cut, c.cut);
    EXPECT_EQ(fit.replaced, c.replaced);
    EXPECT_EQ(fit.endsEarly, c.endsEarly);
  }
}

TEST(Armour, CharactersAndFillBits) {
  struct Case {
    int bitCount;
    size_t characters;
    int fillBits;
  };
  // A message of all ones: every whole character is 'w' (63); the last one's fill bits are zeros.
  const Case cases[] = {{1, 1, 5}, {6, 1, 0}, {7, 2, 5}, {168, 28, 0}, {424, 71, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitCount);
    AisBits bits;
    for (int i = 0; i < c.bitCount; ++i) bits.PutFlag(true);
    const ArmouredPayload payload = Armour(bits);
    EXPECT_EQ(payload.text.size(), c.characters);
    EXPECT_EQ(payload.fillBits, c.fillBits);
    EXPECT_EQ(payload.text.back(), ArmourCharacter(63u << c.fillBits & 63u));
  }
  // The jump over the characters 'X' to '_': 39 is 'W', 40 is '`'.
  const std::pair<unsigned, char> characters[] = {{0, '0'},  {9, '9'},  {10, ':'}, {16, '@'},
                                                  {39, 'W'}, {40, '`'}, {63, 'w'}};
  for (const auto& [value, character] : characters) EXPECT_EQ(ArmourCharacter(value), character);
}

// A public example (gpsd's AIVDM notes): a moored class A vessel in Puget Sound.
TEST(PositionReportA, EncodesTheKnownExample) {
  PositionReportA report;
  report.mmsi = 477553000;
  report.status = NavigationStatus::Moored;
  report.rateOfTurn = 0;
  report.speed = 0;
  report.longitude = -73407500 / 600000.0;
  report.latitude = 28549700 / 600000.0;
  report.course = 51.0;
  report.heading = 181;
  report.second = 15;
  report.radioStatus = 149208;
  const AisBits bits = BitsOf(report);
  EXPECT_EQ(bits.Size(), 168u);
  std::vector<std::string> sentences;
  AppendAisSentences(Armour(bits), AisStation::Others, 'B', 0, sentences);
  EXPECT_EQ(sentences, std::vector<std::string>{"!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C"});
}

// The same notes' message 5: its sender sent 418 bits, six short of the layout's 424 (the last
// spare bits and some of the destination's padding); the bits both hold are the same.
TEST(StaticVoyageData, EncodesTheKnownExample) {
  StaticVoyageData data;
  data.mmsi = 369190000;
  data.aisVersion = 0;
  data.imo = 6710932;
  data.callSign = "WDA9674";
  data.name = "MT.MITCHELL";
  data.shipType = 99;
  data.toBow = 90;
  data.toStern = 90;
  data.toPort = 10;
  data.toStarboard = 10;
  data.etaMonth = 1;
  data.etaDay = 2;
  data.etaHour = 8;
  data.etaMinute = 0;
  data.draught = 6.0;
  data.destination = "SEATTLE";
  data.dteReady = true;
  const AisBits bits = BitsOf(data);
  EXPECT_EQ(bits.Size(), 424u);
  const ArmouredPayload payload = Armour(bits);
  EXPECT_EQ(payload.fillBits, 2);
  const std::string example =
      "55P5TL01VIaAL@7WKO@mBplU@<PDhh000000001S;AJ::4A80?4i@E53"
      "1@0000000000000";
  EXPECT_EQ(payload.text.substr(0, 69), example.substr(0, 69));
}

// Public examples of message 24 (gpsd's AIVDM notes); that part A was sent without its last 8
// spare bits, which are zeros here.
TEST(StaticData, EncodesTheKnownExamples) {
  const ArmouredPayload partA = Armour(BitsOf(StaticDataA{0, 271041815, "PROGUY"}));
  EXPECT_EQ(partA.text,
            "H42O55i18tMET00000000000000"
            "0");
  EXPECT_EQ(partA.fillBits, 0);

  StaticDataB partB;
  partB.mmsi = 271041815;
  partB.shipType = 60;
  partB.vendorId = "1D0";
  partB.unitModel = 12;
  partB.serial = 199796;
  partB.callSign = "TC6163";
  partB.toStern = 15;
  partB.toStarboard = 5;
  std::vector<std::string> sentences;
  AppendAisSentences(Armour(BitsOf(partB)), AisStation::Others, 'A', 0, sentences);
  EXPECT_EQ(sentences, std::vector<std::string>{"!AIVDM,1,1,,A,H42O55lti4hhhilD3nink000?050,0*40"});
}

TEST(StaticData, DimensionsAtTheirLimitsOrTheMothership) {
  StaticDataB partB;
  partB.mmsi = 981234567;
  partB.toBow = 511;
  partB.toStern = 600;  // beyond the field: its limit, "511 m or more"
  partB.toPort = 63;
  partB.toStarboard = 1;
  const std::string dimensions = BitText(BitsOf(partB));
  ASSERT_EQ(dimensions.size(), 168u);
  EXPECT_EQ(dimensions.substr(132, 30),
            "111111111"
            "111111111"
            "111111"
            "000001");

  partB.mothership = 271041815;
  const std::string mothership = BitText(BitsOf(partB));
  ASSERT_EQ(mothership.size(), 168u);
  AisBits expected;
  expected.PutUnsigned(271041815, 30);
  EXPECT_EQ(mothership.substr(132, 30), BitText(expected));
}

TEST(Fields, EdgesOfTheirRanges) {
  struct Case {
    const char* what;
    int got, expected;
  };
  const Case cases[] = {
      {"turn n/a", RateOfTurnField(std::nullopt), -128},
      {"turn steady", RateOfTurnField(0), 0},
      {"turn slow to the left", RateOfTurnField(-10), -15},  // 4.733 * sqrt(10) = 14.97
      {"turn 708 deg/min", RateOfTurnField(708), 126},
      {"turn beyond 708", RateOfTurnField(3000), 126},
      {"turn beyond -708", RateOfTurnField(-3000), -126},
      {"speed n/a", static_cast<int>(SpeedField(std::nullopt)), 1023},
      {"speed 102.1", static_cast<int>(SpeedField(102.1)), 1021},
      {"speed 102.3: 102.2 or more", static_cast<int>(SpeedField(102.3)), 1022},
      {"speed below zero", static_cast<int>(SpeedField(-1)), 0},
      {"longitude n/a", LongitudeField(std::nullopt), 108600000},
      {"longitude 180", LongitudeField(180), 108000000},
      {"latitude n/a", LatitudeField(std::nullopt), 54600000},
      {"latitude -90", LatitudeField(-90), -54000000},
      {"course n/a", static_cast<int>(CourseField(std::nullopt)), 3600},
      {"course 359.94", static_cast<int>(CourseField(359.94)), 3599},
      {"course 359.95 is 0.0, not n/a", static_cast<int>(CourseField(359.95)), 0},
      {"course 360", static_cast<int>(CourseField(360)), 0},
      {"heading n/a", static_cast<int>(HeadingField(std::nullopt)), 511},
      {"second n/a", static_cast<int>(SecondField(std::nullopt)), 60},
      {"second 60 is no second", static_cast<int>(SecondField(60)), 60},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(SotdmaState, TimeOutCountsDownWithItsSubMessage) {
  struct Case {
    uint64_t reportNumber;
    uint32_t state;
  };
  // sync 0 (2 bits), time-out (3 bits), sub-message (14 bits).
  const Case cases[] = {
      {0, 7u << 14 | 17},                     // stations received
      {1, 6u << 14 | 1234},                   // slot number
      {6, 1u << 14 | (13u << 9 | 45u << 2)},  // UTC hour and minute
      {7, 0u << 14 | 1234},                   // slot offset
      {8, 7u << 14 | 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reportNumber);
    EXPECT_EQ(SotdmaState(c.reportNumber, 13, 45, 1234, 17), c.state);
  }
}

TEST(TurnRate, FromTheCourseTheShortWayRound) {
  struct Case {
    double from, to, seconds;
    double rate;
  };
  const Case cases[] = {
      {10, 20, 60, 10},  {359, 1, 30, 4},     {1, 359, 30, -4}, {90, 90, 10, 0},
      {0, 180, 60, 180}, {350, 170, 60, 180},  // half a turn either way: taken as to the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const auto rate = RateOfTurn(c.from, 100, c.to, 100 + c.seconds);
    ASSERT_TRUE(rate);
    EXPECT_NEAR(*rate, c.rate, 1e-9);
  }
  EXPECT_FALSE(RateOfTurn(10, 100, 20, 100)) << "no time gone by";

  TurnRate turn;
  EXPECT_FALSE(turn.At(0, 45)) << "the first report";
  EXPECT_FALSE(turn.At(10, std::nullopt)) << "no course";
  EXPECT_NEAR(turn.At(20, 55).value(), 30, 1e-9) << "from the last course known";
  EXPECT_NEAR(turn.At(30, 55).value(), 0, 1e-9);

  EXPECT_EQ(HeadingFromCourse(359.6), 0);
  EXPECT_EQ(HeadingFromCourse(180.4), 180);
  EXPECT_FALSE(HeadingFromCourse(std::nullopt));
}

TEST(AisSentences, SplitAtSixtyCharactersWithinEightyTwo) {
  struct Case {
    int bitCount;
    int sentences;
    int lastFill;
  };
  const Case cases[] = {{168, 1, 0}, {360, 1, 0}, {361, 2, 5}, {424, 2, 2}, {721, 3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitCount);
    AisBits bits;
    for (int i = 0; i < c.bitCount; ++i) bits.PutFlag(i % 3 == 0);
    const ArmouredPayload payload = Armour(bits);
    std::vector<std::string> sentences;
    AppendAisSentences(payload, AisStation::Own, 'A', 7, sentences);
    ASSERT_EQ(static_cast<int>(sentences.size()), c.sentences);
    std::string joined;
    for (int i = 0; i < c.sentences; ++i) {
      const std::string& text = sentences[i];
      EXPECT_LE(text.size() + 2, 82u) << text;
      NmeaSentence sentence;
      ASSERT_EQ(SplitSentence(text, sentence), SentenceSplit::Ok) << text;
      EXPECT_EQ(sentence.address, "AIVDO");
      EXPECT_EQ(sentence.Field(0), std::to_string(c.sentences));
      EXPECT_EQ(sentence.Field(1), std::to_string(i + 1));
      EXPECT_EQ(sentence.Field(2), c.sentences > 1 ? "7" : "");
      EXPECT_EQ(sentence.Field(3), "A");
      EXPECT_EQ(sentence.Field(5), i + 1 == c.sentences ? std::to_string(c.lastFill) : "0");
      joined += sentence.Field(4);
    }
    EXPECT_EQ(joined, payload.text);
  }
}

TEST(AisEncapsulation, ChannelsAlternateAndSequentialIdsCycle) {
  AisEncapsulation encapsulation;
  std::vector<std::string> sentences;
  StaticVoyageData data;
  data.mmsi = 123456789;
  const AisBits two = BitsOf(data);
  PositionReportA report;
  report.mmsi = 123456789;
  const AisBits one = BitsOf(report);
  // One single-sentence message, then eleven of two sentences: the ids go 0 to 9 and back to 0;
  // the single one takes none and uses none up.
  encapsulation.Append(one, AisStation::Others, sentences);
  for (int i = 0; i < 11; ++i) encapsulation.Append(two, AisStation::Others, sentences);
  ASSERT_EQ(sentences.size(), 23u);
  std::string channels, ids;
  for (const std::string& text : sentences) {
    NmeaSentence sentence;
    ASSERT_EQ(SplitSentence(text, sentence), SentenceSplit::Ok);
    channels += sentence.Field(3);
    ids += sentence.Field(2).empty() ? "-" : std::string(sentence.Field(2));
  }
  EXPECT_EQ(channels, "ABBAABBAABBAABBAABBAABB");
  EXPECT_EQ(ids, "-0011223344556677889900");

  // Message 24's two parts on one channel, the next message on the other.
  sentences.clear();
  encapsulation.AppendTogether(BitsOf(StaticDataA{}), BitsOf(StaticDataB{}), AisStation::Others,
                               sentences);
  encapsulation.Append(one, AisStation::Others, sentences);
  ASSERT_EQ(sentences.size(), 3u);
  EXPECT_EQ(sentences[0].substr(0, 14), "!AIVDM,1,1,,A,");
  EXPECT_EQ(sentences[1].substr(0, 14), "!AIVDM,1,1,,A,");
  EXPECT_EQ(sentences[2].substr(0, 14), "!AIVDM,1,1,,B,");
}

}  // namespace
