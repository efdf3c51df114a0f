// Plain decimal numbers: which texts are read fast, and that they give what std::from_chars gives.
#include "track/PlainDecimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

double FromChars(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(PlainDecimal, SaysWhichTextsItReads) {
  struct Case {
    const char* text;
    PlainDecimal answer;
  };
  const Case cases[] = {
      {"48.1173004", PlainDecimal::Read},
      {"-0.5", PlainDecimal::Read},
      {"12.", PlainDecimal::Read},
      {".5", PlainDecimal::Read},
      {"-0", PlainDecimal::Read},
      {"123456789012345", PlainDecimal::Read},
      {"1234567890.123456", PlainDecimal::Long},
      {"", PlainDecimal::Other},
      {"-", PlainDecimal::Other},
      {".", PlainDecimal::Other},
      {"+1", PlainDecimal::Other},
      {"1e5", PlainDecimal::Other},
      {"1.2.3", PlainDecimal::Other},
      {"nan", PlainDecimal::Other},
      {" 1", PlainDecimal::Other},
      {"1,5", PlainDecimal::Other},
      {"--1", PlainDecimal::Other},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(ReadPlainDecimal(c.text, value), c.answer) << c.text;
  }
}

// Whatever it reads is the double std::from_chars gives, bit for bit: the numbers track files
// hold, and random ones of every length up to 15 digits with the point anywhere.
TEST(PlainDecimal, ReadsTheDoubleFromCharsGives) {
  std::mt19937_64 random(20261214);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 15);
    std::string text = random() % 2 ? "-" : "";
    const int point = static_cast<int>(random() % static_cast<uint64_t>(digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    double value = 0;
    ASSERT_EQ(ReadPlainDecimal(text, value), PlainDecimal::Read) << text;
    ASSERT_EQ(value, FromChars(text)) << text;
    ASSERT_EQ(std::signbit(value), std::signbit(FromChars(text))) << text;
  }
}

}  // namespace
