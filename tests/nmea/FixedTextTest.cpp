#include "nmea/FixedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The short way must give the general writer's text for every value, above all beside the
// places where rounding turns: the halves of each field's last place, on either side of them by
// a few units in the last place, and the carries into one digit more.
TEST(FixedText, AgreesWithTheGeneralWriter) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Form {
    int precision, decimals;
  };
  const Form forms[] = {{9, 4}, {3, 1}, {20, 1}, {7, 4}, {2, 0}, {18, 9}, {1, 2}};
  std::vector<double> values = {0,
                                -0.0,
                                9.99995,
                                -9.99995,
                                99.95,
                                999.95,
                                359.95,
                                0.00005,
                                -0.00005,
                                1e-300,
                                4e-5,
                                1e9,
                                999999999.5,
                                1e17,
                                1e300,
                                -1e300,
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min()};
  for (int scale = 0; scale <= 9; ++scale) {
    for (double half : {0.5, 1.5, 2.5, 12.5, 99.5, 999.5, 9999.5, 123456.5, 99999999.5}) {
      values.push_back(half / std::pow(10.0, scale));
    }
  }
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> speed(0, 200), course(0, 360), height(-500, 9000);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(speed(random));
    values.push_back(course(random));
    values.push_back(height(random));
    values.push_back(std::ldexp(speed(random), static_cast<int>(random() % 80) - 40));
  }
  for (const double value : std::vector<double>(values)) {
    double below = value, above = value;
    for (int step = 0; step < 3; ++step) {
      below = std::nextafter(below, -inf);
      above = std::nextafter(above, inf);
      values.push_back(below);
      values.push_back(above);
    }
  }
  for (const double v : std::vector<double>(values)) values.push_back(-v);
  for (const Form& form : forms) {
    for (const double value : values) {
      std::string fast = "$", general = "$";
      AppendFixedText(fast, value, form.precision, form.decimals);
      AppendGeneralFixedText(general, value, form.precision, form.decimals);
      if (fast != general) {
        ADD_FAILURE() << std::hexfloat << value << " " << form.precision << " " << form.decimals
                      << ": " << fast << " against " << general;
        return;
      }
    }
  }
}
