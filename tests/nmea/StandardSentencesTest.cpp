#include "nmea/StandardSentences.h"

#include <gtest/gtest.h>

// Expected sentences, checksums included, are written out by hand. GGA tells the satellites in use
// and the horizontal dilution of a sky of eight (the writer copies them; where they come from is
// the sky's business).
TEST(StandardSentences, ByteForByte) {
  Sky sky;
  sky.inViewCount = sky.usedCount = 8;
  sky.dopKnown = true;
  sky.pdop = 1.74;
  sky.hdop = 0.934;
  sky.vdop = 1.47;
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
       "$GPGGA,235959.99,3352.1280,S,15112.5580,W,1,08,0.93,304.8,M,,,,*0E"},
      // Degrees padded to two digits of latitude and three of longitude.
      {{48.1173, 11.5, kMissingField, 0},
       0,
       0,
       leapDay,
       "$GPRMC,000000.00,A,4807.0380,N,01130.0000,E,0.0000,0.0,290224,,,A*62",
       "$GPGGA,000000.00,4807.0380,N,01130.0000,E,1,08,0.93,,,,,,*6D"},
      // A course that rounds to a full circle is none.
      {{5.5, 8.541753, kMissingField, 0},
       3.5,
       359.7,
       early,
       "$GPRMC,070809.05,A,0530.0000,N,00832.5052,E,3.5000,0.0,010105,,,A*63",
       "$GPGGA,070809.05,0530.0000,N,00832.5052,E,1,08,0.93,,,,,,*60"},
      {{-33.8688, -151.2093, 1000, 0},
       12.34567,
       358.5,
       unknown,
       "$GPRMC,,A,3352.1280,S,15112.5580,W,12.3457,359.0,,,,A*74",
       "$GPGGA,,3352.1280,S,15112.5580,W,1,08,0.93,304.8,M,,,,*21"},
  };
  // One set of buffers for all points, as a replay keeps them: each text replaces the last.
  std::string position, rmc, gga;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rmc);
    WriteStandardPositionFields(position, c.point);
    ReceiverFix fix;
    fix.utc = c.utc;
    fix.position = position;
    fix.altitude = c.point.altitude;
    fix.speed = c.speed;
    fix.course = c.course;
    fix.sky = &sky;
    WriteStandardRmcSentence(rmc, fix);
    WriteStandardGgaSentence(gga, fix);
    EXPECT_EQ(rmc, c.rmc);
    EXPECT_EQ(gga, c.gga);
  }
}

TEST(StandardSentences, PositionFieldsAsReceiversReadThemByPlace) {
  struct Case {
    double latitude, longitude;
    const char* fields;
  };
  const Case cases[] = {
      {0, 0, "0000.0000,N,00000.0000,E,"},
      {-0.25, -0.5, "0015.0000,S,00030.0000,W,"},
      {5.5, 8.541753, "0530.0000,N,00832.5052,E,"},
      {48.1173, 11.5, "4807.0380,N,01130.0000,E,"},
      {-89.999999999, 179.999999999, "9000.0000,S,18000.0000,E,"},  // minutes carried
      {123.5, -1234.5, "12330.0000,N,123430.0000,W,"},  // beyond the range: all the degrees
  };
  std::string fields;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    WriteStandardPositionFields(fields, {c.latitude, c.longitude, 0, 0});
    EXPECT_EQ(fields, c.fields);
  }
}

TEST(StandardSentences, CourseStaysBelowAFullCircle) {
  struct Case {
    double course;
    const char* text;
  };
  const Case cases[] = {{0, "0.0"},     {0.04, "0.0"},      {99.95, "100.0"}, {359.4, "359.0"},
                        {359.5, "0.0"}, {359.99999, "0.0"}, {360, "0.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.course);
    // After the fields before it in the sentence, which stay as they are.
    std::string sentence = "$GPRMC,,A,";
    AppendStandardCourseText(sentence, c.course);
    EXPECT_EQ(sentence, std::string("$GPRMC,,A,") + c.text);
  }
}
