/*
 * Checks coordinate texts, whole degrees followed by two-digit minutes with four decimals,
 * together with their hemisphere letters. One table drives all three functions under test; a
 * second test expects EInvalidOp for values that have no usable integer part.
 */
#include "nmea/CoordinateText.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Exceptions.h"

TEST(CoordinateText, WritesDegreesMinutesAndLetters) {
  struct Case {
    double x;
    const char* field;
    char northSouth, eastWest;
  };
  // 48.1173 leaves 0.1173 * 60 = 7.038 minutes, hence 4807.0380. Degrees are not padded, and the
  // sign shows only in the letter; -0.0 counts as N and E.
  const Case cases[] = {
      {48.1173, "4807.0380", 'N', 'E'},
      {-33.8688, "3352.1280", 'S', 'W'},
      {-122.25, "12215.0000", 'S', 'W'},
      {7.0, "700.0000", 'N', 'E'},
      {0.5, "030.0000", 'N', 'E'},
      {-0.0, "000.0000", 'N', 'E'},
      {-777.0, "77700.0000", 'S', 'W'},
      {5.5, "530.0000", 'N', 'E'},
      {48.1666666, "4810.0000", 'N', 'E'},
      {48.1666, "4809.9960", 'N', 'E'},
      // Minutes that round to sixty carry into the degrees.
      {48.9999999, "4900.0000", 'N', 'E'},
      {-0.9999999, "100.0000", 'S', 'W'},
      {179.99999, "17959.9994", 'N', 'E'},
      {0x1p63 - 1024, "922337203685477478400.0000", 'N', 'E'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    std::string sentence = "$GPGGA,0,";
    AppendCoordinateFieldText(sentence, c.x);
    EXPECT_EQ(sentence, std::string("$GPGGA,0,") + c.field);
    EXPECT_EQ(NorthSouth(c.x), c.northSouth);
    EXPECT_EQ(EastWest(c.x), c.eastWest);
  }
}

TEST(CoordinateText, RefusesValuesWithoutA64BitIntegerPart) {
  // 0x1p63 is the first double refused: its lower neighbour, 0x1p63 - 1024, is accepted in the
  // table above.
  const double invalid[] = {0x1p63, -0x1p63, 1e300, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double x : invalid) {
    SCOPED_TRACE(x);
    std::string text;
    try {
      AppendCoordinateFieldText(text, x);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidOp& e) {
      EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
  }
}
