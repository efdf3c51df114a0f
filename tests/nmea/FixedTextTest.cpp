#include "nmea/FixedText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
  double value;
  int precision, decimals;
  const char* text;
};

}  // namespace

TEST(FixedText, WritesEveryFormExactly) {
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {5.67, 3, 1, "5.7"},
      {12.25, 3, 1, "12.3"},
      {12.35, 3, 1, "12.3"},  // the double lies just below 12.35
      {99.94, 3, 1, "99.9"},
      {99.95, 3, 1, "100.0"},
      {123.45, 3, 1, "123.0"},
      {358.5, 3, 1, "359.0"},
      {359.5, 3, 1, "360.0"},
      {360, 3, 1, "360.0"},
      {0.04, 3, 1, "0.0"},
      {0.05, 3, 1, "0.1"},
      {-0.0, 3, 1, "0.0"},
      {0, 9, 4, "0.0000"},
      {12.34567, 9, 4, "12.3457"},
      {-3.25, 9, 4, "-3.2500"},
      {-0.00004, 9, 4, "0.0000"},
      {123456.78901, 9, 4, "123456.7890"},
      {81234567.89, 9, 4, "81234567.9000"},
      {999999999.5, 9, 4, "1E9"},
      {1234567890.5, 9, 4, "1.23456789E9"},
      {1000 / 3.2048, 20, 1, "312.0"},
      {-777 / 3.2048, 20, 1, "-242.4"},
      {-0.1 / 3.2048, 20, 1, "0.0"},
      {59.99994, 7, 4, "59.9999"},
      {9.99996, 7, 4, "10.0000"},
      // Beyond the table: sign of the scientific form, precision clamped from below and above,
      // small fractions, the 18-digit limit and the texts that are not numbers.
      {-1234567890.5, 9, 4, "-1.23456789E9"},
      {123.45, 1, 1, "1.2E2"},
      {0.0123, 9, 4, "0.0123"},
      {-0.00005, 9, 4, "-0.0001"},
      {1e18, 20, 1, "1E18"},
      {123456789012345678.0, 20, 1, "123456789012345680.0"},
      {inf, 9, 4, "INF"},
      {-inf, 9, 4, "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), 9, 4, "NAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.precision << " " << c.decimals);
    // After the fields before it in the sentence, which stay as they are.
    std::string sentence = "$GPRMC,0,";
    AppendFixedText(sentence, c.value, c.precision, c.decimals);
    EXPECT_EQ(sentence, std::string("$GPRMC,0,") + c.text);
  }
}
