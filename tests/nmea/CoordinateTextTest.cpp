#include "nmea/CoordinateText.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Exceptions.h"
#include "tests/nmea/RegionalSeparator.h"

TEST(CoordinateText, WritesDegreesMinutesAndLetters) {
  struct Case {
    double x;
    const char *degrees, *minutes, *field;
    char northSouth, eastWest;
  };
  const Case cases[] = {
      {48.1173, "48", "07.0380", "4807.0380", 'N', 'E'},
      {-33.8688, "33", "52.1280", "3352.1280", 'S', 'W'},
      {-122.25, "122", "15.0000", "12215.0000", 'S', 'W'},
      {7.0, "7", "00.0000", "700.0000", 'N', 'E'},
      {0.5, "0", "30.0000", "030.0000", 'N', 'E'},
      {-0.0, "0", "00.0000", "000.0000", 'N', 'E'},
      {-777.0, "777", "00.0000", "77700.0000", 'S', 'W'},
      {5.5, "5", "30.0000", "530.0000", 'N', 'E'},
      {48.1666666, "48", "10.0000", "4810.0000", 'N', 'E'},
      {48.1666, "48", "09.9960", "4809.9960", 'N', 'E'},
      // Minutes that round to sixty carry into the degrees.
      {48.9999999, "49", "00.0000", "4900.0000", 'N', 'E'},
      {-0.9999999, "1", "00.0000", "100.0000", 'S', 'W'},
      {179.99999, "179", "59.9994", "17959.9994", 'N', 'E'},
      {0x1p63 - 1024, "9223372036854774784", "00.0000", "922337203685477478400.0000", 'N', 'E'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const CoordinateTexts texts = CoordinateText(c.x);
    EXPECT_EQ(texts.degrees, c.degrees);
    EXPECT_EQ(texts.minutes, c.minutes);
    EXPECT_EQ(CoordinateFieldText(c.x), c.field);
    EXPECT_EQ(NorthSouth(c.x), c.northSouth);
    EXPECT_EQ(EastWest(c.x), c.eastWest);
  }
}

TEST(CoordinateText, CarriesAPointWhateverTheRegionalSeparator) {
  for (char separator : {',', ';'}) {
    SCOPED_TRACE(separator);
    RegionalSeparator regional(separator);
    EXPECT_EQ(CoordinateText(48.1173).minutes, "07.0380");
    EXPECT_EQ(CoordinateFieldText(48.1173), "4807.0380");
    EXPECT_EQ(CoordinateFieldText(-122.25), "12215.0000");
  }
}

TEST(CoordinateText, RefusesValuesWithoutA64BitIntegerPart) {
  const double invalid[] = {0x1p63, -0x1p63, 1e300, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double x : invalid) {
    SCOPED_TRACE(x);
    try {
      CoordinateFieldText(x);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidOp& e) {
      EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
  }
}
