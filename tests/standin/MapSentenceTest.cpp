/*
 * Checks how one NMEA sentence is taken apart for the map: first its checksum, then its fields.
 * The helpers for checksum, coordinate and UTC text are tried alone on edge cases, then
 * ReadMapSentence on whole sentences. Numbers the map only displays (speed, course, altitude) stay
 * text exactly as sent, while the position becomes signed decimal degrees. Whatever a sentence
 * lacks or spoils comes back as an empty optional.
 */
#include "standin/MapSentence.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr char kRmc[] = "$GPRMC,000000,A,4807.0380,N,1131.0000,E,12.3457,84.4,000000,,*11";
constexpr char kRmcSouthWest[] =
    "$GPRMC,000000,A,3352.1280,S,12215.0000,W,0.0000,360.0,000000,,*2E";
constexpr char kGga[] = "$GPGGA,000000,4807.0380,N,1131.0000,E,1,0,0,-242.4,,,,,*6D";

// The checksum is the XOR of the characters between $ and *, written as two hex digits of either
// case: for "abc", 61 ^ 62 ^ 63 = 60 in hex, and for no characters 00. The digits must end the
// text, so a trailing line break fails, as does a sign in place of a digit.
TEST(MapSentence, ChecksumHoldsOnlyForAWellFramedSentence) {
  struct Case {
    std::string sentence;
    bool holds;
  };
  const Case cases[] = {
      {kRmc, true},
      {kGga, true},
      {"$abc*60", true},
      {"$GPVTG,x*06", true},
      {"$*00", true},
      {"$GPGGA,000000,4807.0380,N,1131.0000,E,1,0,0,-242.4,,,,,*6d", true},
      {"$GPGGA,000000,4807.0380,N,1131.0000,E,1,0,0,-242.4,,,,,*6E", false},
      {"$GPGGA,000000,4807.0380,N,1131.0000,E,1,0,0,-242.5,,,,,*6D", false},
      {"GPVTG,x*06", false},
      {"$GPVTG,x06", false},
      {"$GPVTG,x*6", false},
      {"$GPVTG,x*06\r\n", false},
      {"$GPVTG,x*0G", false},
      {"$GPVTG,x*+6", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_EQ(ChecksumHolds(c.sentence), c.holds);
  }
}

// The two digits before the point are whole minutes and those ahead of them degrees: 4807.0380 is
// 48 + 7.0380 / 60 = 48.1173. The negative letter flips the sign. Size is not checked, so 777
// degrees still reads.
TEST(MapSentence, CoordinateFieldsReadAsDecimalDegrees) {
  struct Case {
    const char* field;
    const char* letter;
    char positive, negative;
    double degrees;
  };
  const Case cases[] = {
      {"4807.0380", "N", 'N', 'S', 48.1173},
      {"3352.1280", "S", 'N', 'S', -33.8688},
      {"12215.0000", "W", 'E', 'W', -122.25},
      {"530.0000", "N", 'N', 'S', 5.5},
      {"030.0000", "E", 'E', 'W', 0.5},
      {"000.0000", "N", 'N', 'S', 0.0},
      {"77700.0000", "S", 'N', 'S', -777.0},
      {"4860.0000", "N", 'N', 'S', 49.0},  // minutes rounded up to 60 still read right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.letter);
    auto degrees = ReadCoordinate(c.field, c.letter, c.positive, c.negative);
    ASSERT_TRUE(degrees.has_value());
    EXPECT_NEAR(*degrees, c.degrees, 1e-9);
  }
}

TEST(MapSentence, CoordinateFieldsThatDoNotRead) {
  struct Case {
    const char* field;
    const char* letter;
  };
  // The letter must be exactly one of the two allowed for the axis, so E fails for a latitude.
  // "inf", "nan", a leading minus and a trailing blank are forms that a general number parser may
  // accept, but a coordinate may not.
  const Case cases[] = {{"", "N"},         {"48x7.0380", "N"}, {"-4807.0380", "N"},
                        {"4807.0380", ""}, {"4807.0380", "E"}, {"4807.0380", "NS"},
                        {"inf", "N"},      {"nan", "N"},       {"4807.0380 ", "N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.letter);
    EXPECT_FALSE(ReadCoordinate(c.field, c.letter, 'N', 'S').has_value());
  }
}

TEST(MapSentence, RmcGivesPositionSpeedAndCourse) {
  MapSentence read = ReadMapSentence(kRmcSouthWest);
  EXPECT_TRUE(read.checksumOk);
  ASSERT_TRUE(read.position.has_value());
  EXPECT_NEAR(read.position->latitude, -33.8688, 1e-9);
  EXPECT_NEAR(read.position->longitude, -122.25, 1e-9);
  EXPECT_EQ(read.speedText, "0.0000");
  // The course is kept as sent: 360.0 is not turned into 0.
  EXPECT_EQ(read.courseText, "360.0");
  EXPECT_FALSE(read.altitudeText.has_value());
}

TEST(MapSentence, GgaGivesAltitude) {
  MapSentence read = ReadMapSentence(kGga);
  EXPECT_TRUE(read.checksumOk);
  // The GGA has coordinates too, but they are not taken; the position comes from the RMC.
  EXPECT_FALSE(read.position.has_value());
  EXPECT_EQ(read.altitudeText, "-242.4");
}

TEST(MapSentence, NothingIsTakenFromABadOrIncompleteSentence) {
  const char* sentences[] = {
      "$GPRMC,000000,A,4807.0380,N,1131.0000,E,12.3457,84.4,000000,,*12",  // checksum
      "$GPRMC,000000,A,4807.0380,N*6A",                                    // too short
      "$GPRMC,000000,A,48x7.0380,N,1131.0000,E,1.0000,2.0,000000,,*54",    // latitude
      "$GPVTG,x*06",                                                       // other kind
  };
  for (const char* sentence : sentences) {
    SCOPED_TRACE(sentence);
    MapSentence read = ReadMapSentence(sentence);
    EXPECT_FALSE(read.position.has_value());
    EXPECT_FALSE(read.altitudeText.has_value());
  }
}

}  // namespace

namespace {

// The time is hhmmss with an optional fraction, copied as written, and the date ddmmyy. Second 60
// is accepted as a leap second, but hour 24 and minute 60 are not. Two-digit years 80 and 99 fall
// in the 1900s, 24 in the 2000s.
TEST(MapSentence, UtcTextOnlyForARealTimeAndDate) {
  struct Case {
    const char* time;
    const char* date;
    std::optional<std::string> text;
  } cases[] = {
      {"120001.00", "010624", "2024-06-01 12:00:01.00"},
      {"000000.00", "290224", "2024-02-29 00:00:00.00"},
      {"235960", "311299", "1999-12-31 23:59:60"},
      {"070809.5", "010180", "1980-01-01 07:08:09.5"},
      {"000000", "000000", std::nullopt},  // the moving map's own form
      {"120001.00", "", std::nullopt},
      {"", "010624", std::nullopt},
      {"12000", "010624", std::nullopt},
      {"120001,00", "010624", std::nullopt},
      {"120001.0x", "010624", std::nullopt},
      {"240000", "010624", std::nullopt},
      {"126000", "010624", std::nullopt},
      {"120001", "011324", std::nullopt},
      {"120001", "320624", std::nullopt},
      {"120001", "01062", std::nullopt},
      {"120001", "0106245", std::nullopt},
      {"12a001", "010624", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time) + " " + c.date);
    EXPECT_EQ(ReadUtcText(c.time, c.date), c.text);
  }
}

TEST(MapSentence, AStandardRmcCarriesItsUtcAndTheMapsFormNone) {
  const MapSentence standard =
      ReadMapSentence("$GPRMC,070809.05,A,4807.0380,N,1130.0000,E,0.0000,0.0,010105,,,A*5B");
  ASSERT_TRUE(standard.position);
  EXPECT_EQ(standard.utcText, "2005-01-01 07:08:09.05");
  EXPECT_EQ(standard.speedText, "0.0000");
  // This RMC is sound, but its date 000000 has no day or month, so there is no UTC.
  EXPECT_FALSE(ReadMapSentence(kRmc).utcText);
}

}  // namespace
