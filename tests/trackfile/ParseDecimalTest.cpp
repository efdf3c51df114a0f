/*
 * Feeds texts to ParseDecimal and compares the doubles exactly. Tables of text and value run
 * through ExpectValues, while texts too large for a double have a loop of their own, because they
 * raise EOverflow instead of returning a value. Together the tables fix the accepted form, the
 * fallback to a valid prefix and the rounding.
 */
#include "trackfile/ParseDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Exceptions.h"

namespace {

struct Case {
  std::string text;
  double value;
};

void ExpectValues(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    // Some texts run past a thousand characters, so the trace shows only their start.
    SCOPED_TRACE(c->text.substr(0, 60));
    double value = ParseDecimal(c->text);
    EXPECT_EQ(value, c->value);
    // -0.0 and 0.0 compare equal, so only the sign bit tells whether "-0" and "-1e-400" kept their
    // minus.
    EXPECT_EQ(std::signbit(value), std::signbit(c->value));
  }
}

}  // namespace

TEST(ParseDecimal, ReadsTheDecimalForm) {
  const Case cases[] = {
      {"3,75", 3.75},
      {" 7 ", 7},
      {"", 0},
      {"-0.5e1", -5},
      {"5.", 5},
      {".5", 0.5},
      {"+12", 12},
      {"-0", -0.0},
      {"007", 7},
      {"1E3", 1000},
      {"1e-3", 0.001},
      {"1e+3", 1000},
      {"0.1", 0.1},
      {"51.123456", 51.123456},
      {"-777", -777},
      {"36526.5", 36526.5},
      {"1e0000000000000000000000005", 1e5},
      {"0.000000000000000000000000000000000000001e39", 1},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST(ParseDecimal, TextsWithoutLeadingDigitsGiveZero) {
  const Case cases[] = {
      {".", 0},  {"E5", 0},  {"-.e5", 0}, {"-", 0}, {"+-1", 0}, {"e", 0},
      {"x1", 0}, {"--5", 0}, {"\t1", 0},  {"E", 0}, {",", 0},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST(ParseDecimal, BrokenFormGivesTheLongestPrefixThatHasIt) {
  const Case cases[] = {
      {"12.5.3", 12.5},  {"-7-", -7},  {"1.5e", 1.5},  {"1 000", 1},  {"1e+", 1}, {"1e-x", 1},
      {"2.5e3.7", 2500}, {".5x", 0.5}, {"3,7,5", 3.7}, {"1,5e", 1.5}, {"4N", 4},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST(ParseDecimal, GivesTheNearestDouble) {
  // 2^53 + 1 lies halfway between two doubles; ties go to the even one, and any further
  // non-zero digit, however far out, decides for the upper one.
  const std::string half = "9007199254740993";
  // Long enough to push the deciding digit a thousand places out: half, these zeros and a 1,
  // scaled by e-1001, is just above the halfway point and must round up to 9007199254740994.
  const std::string zeros(1000, '0');
  const Case cases[] = {
      {half, 9007199254740992.0},
      {half + "." + zeros, 9007199254740992.0},
      {half + "." + zeros + "1", 9007199254740994.0},
      {half + zeros + "1e-1001", 9007199254740994.0},
      {"0." + zeros + "1e1001", 1},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1.7976931348623158e308", 1.7976931348623157e308},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"3e-320", 3e-320},
      {"2.4703282292062328e-324", 4.9406564584124654e-324},
      {"2e-324", 0},
      {"-1e-400", -0.0},
      {"1e-99999999999999999999", 0},
      {"0e99999999999999999999", 0},
      {"1" + zeros + "e-1400", 0},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST(ParseDecimal, ValuesBeyondADoubleOverflow) {
  const std::string zeros(400, '0');
  // The value counts, not the size of the exponent: 0.001e312 is 1e309. Trailing characters do not
  // help either, since the prefix of "1e5120x" or " 2e308.5" already overflows.
  const std::string texts[] = {"1e309",     "-1e309",    "1.7976931348623159e308",
                               "1e400",     "1e5120",    "1e99999999999999999999",
                               "1" + zeros, "0.001e312", "1e5120x",
                               " 2e308.5"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    try {
      ParseDecimal(text);
      ADD_FAILURE() << "no error";
    } catch (const EOverflow& e) {
      EXPECT_EQ(e.Message(), "Floating point overflow");
    }
  }
}
