/*
 * Compares whole RMC and GGA sentences with expected texts, and the checksum on its own.
 * WritePositionFields must run first for each point, because both sentence writers take the field
 * text it leaves; speed, course and altitude are handed to them separately.
 */
#include "nmea/PositionSentences.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Exceptions.h"

namespace {

// The checksum worked out independently of the code under test.
std::string Sealed(const std::string& body) {
  unsigned sum = 0;
  // Unsigned bytes matter: a negative char would spread its sign bits over the sum and give more
  // than two hex digits.
  for (unsigned char c : body) sum ^= c;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}

}  // namespace

TEST(NmeaChecksum, TwoUpperCaseDigits) {
  struct Case {
    const char* body;
    const char* checksum;
  };
  // 0x61 ^ 0x62 = 0x03, and ^ 0x63 makes 0x60. The second row also proves the leading zero.
  const Case cases[] = {
      {"abc", "60"},
      {"ab", "03"},
      {"", "00"},
      {"\xfa", "FA"},
      {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", "6A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The "$" is not summed, otherwise the empty body would give 24 and not 00.
    std::string sentence = std::string("$") + c.body;
    AppendNmeaChecksum(sentence);
    EXPECT_EQ(sentence, std::string("$") + c.body + "*" + c.checksum);
  }
}

TEST(PositionSentences, ByteForByte) {
  struct Case {
    TrackPoint point;
    double speed, course;
    const char* rmcBody;
    const char* ggaBody;
  };
  const Case cases[] = {
      {{-33.8688, -151.2093, 1000, 0},
       12.34567,
       358.5,
       "GPRMC,000000,A,3352.1280,S,15112.5580,W,12.3457,359.0,000000,,",
       "GPGGA,000000,3352.1280,S,15112.5580,W,1,0,0,304.8,,,,,"},
      {{48.1173, 11.5, kMissingField, 0},
       0,
       0,
       "GPRMC,000000,A,4807.0380,N,1130.0000,E,0.0000,0.0,000000,,",
       "GPGGA,000000,4807.0380,N,1130.0000,E,1,0,0,,,,,,"},
      {{-0.0, -0.9999999, -0.1, 0},
       -3.25,
       360,
       "GPRMC,000000,A,000.0000,N,100.0000,W,-3.2500,360.0,000000,,",
       "GPGGA,000000,000.0000,N,100.0000,W,1,0,0,0.0,,,,,"},
  };
  // One set of buffers for all points, as a replay keeps them: each text replaces the last.
  std::string fields, rmc, gga;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rmcBody);
    WritePositionFields(fields, c.point);
    WriteRmcSentence(rmc, fields, c.speed, c.course);
    WriteGgaSentence(gga, fields, c.point.altitude);
    EXPECT_EQ(rmc, Sealed(c.rmcBody));
    EXPECT_EQ(gga, Sealed(c.ggaBody));
  }
}

TEST(PositionSentences, ACoordinateWithoutIntegerPartRaises) {
  // The latitude is valid, so it is the longitude that must raise.
  const TrackPoint point{48.0, 1e300, 0, 0};
  std::string fields;
  EXPECT_THROW(WritePositionFields(fields, point), EInvalidOp);
}
