#include "nmea/StandardSentences.h"

#include <gtest/gtest.h>

#include "nmea/PositionSentences.h"

// Expected sentences, checksums included, are written out by hand.
TEST(StandardSentences, ByteForByte) {
  const UtcTime yearEnd{true, 2024, 12, 31, 23, 59, 59, 99};
  const UtcTime leapDay{true, 2024, 2, 29, 0, 0, 0, 0};
  const UtcTime early{true, 2005, 1, 1, 7, 8, 9, 5};
  const UtcTime unknown{};
  struct Case {
    TrackPoint point;
    double speed, course;
    UtcTime utc;
    const char* rmc;
    const char* gga;
  };
  const Case cases[] = {
      {{-33.8688, -151.2093, 1000, 0},
       12.34567,
       358.5,
       yearEnd,
       "$GPRMC,235959.99,A,3352.1280,S,15112.5580,W,12.3457,359.0,311224,,,A*5C",
       "$GPGGA,235959.99,3352.1280,S,15112.5580,W,1,08,1.0,304.8,M,,,,*35"},
      {{48.1173, 11.5, MISSING_FIELD, 0},
       0,
       0,
       leapDay,
       "$GPRMC,000000.00,A,4807.0380,N,1130.0000,E,0.0000,0.0,290224,,,A*52",
       "$GPGGA,000000.00,4807.0380,N,1130.0000,E,1,08,1.0,,,,,,*66"},
      {{48.1173, 11.5, MISSING_FIELD, 0},
       0,
       0,
       early,
       "$GPRMC,070809.05,A,4807.0380,N,1130.0000,E,0.0000,0.0,010105,,,A*5B",
       "$GPGGA,070809.05,4807.0380,N,1130.0000,E,1,08,1.0,,,,,,*65"},
      {{-33.8688, -151.2093, 1000, 0},
       12.34567,
       358.5,
       unknown,
       "$GPRMC,,A,3352.1280,S,15112.5580,W,12.3457,359.0,,,,A*74",
       "$GPGGA,,3352.1280,S,15112.5580,W,1,08,1.0,304.8,M,,,,*1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rmc);
    const std::string position = PositionFields(c.point);
    EXPECT_EQ(StandardRmcSentence(position, c.speed, c.course, c.utc), c.rmc);
    EXPECT_EQ(StandardGgaSentence(position, c.point.altitude, c.utc), c.gga);
  }
}
