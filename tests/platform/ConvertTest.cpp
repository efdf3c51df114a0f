/*
 * Checks the conversions between text and integers: which forms StrToInt takes, the message it
 * throws for the rest, and the decimal text of IntToStr.
 */
#include "platform/Convert.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"

TEST(StrToInt, AcceptsDecimalAndHexForms) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Hex digits fill the 32 bits as they are, so 0XFFFFFFFF is -1, while a decimal has to fit the
  // signed range.
  const Case cases[] = {
      {"0", 0},
      {"500", 500},
      {"  42", 42},
      {"+7", 7},
      {"-20", -20},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"007", 7},
      {"$FF", 255},
      {"xff", 255},
      {"X10", 16},
      {"0x7fffffff", 2147483647},
      {"0XFFFFFFFF", -1},
      {"$80000000", INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.expected);
  }
}

TEST(StrToInt, RefusesEverythingElseWithItsMessage) {
  // Spaces may lead but not trail, a tab may do neither, and a sign goes with decimals only.
  const char* invalid[] = {"",    " ",   "1x",  "12 ",        "+",          "-",
                           "--1", "$",   "0x",  "$123456789", "2147483648", "-2147483649",
                           "1.5", "\t1", "+$1", "-0x1",       "abc",        "99999999999999999999"};
  for (const char* text : invalid) {
    SCOPED_TRACE(text);
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(IntToStr, WritesPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-20), "-20");
  // The magnitude of INT64_MIN does not fit an int64_t, so negating it first would overflow.
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}
