/*
 * Compares DigitsOf with std::to_chars by bringing both results into the same scientific text. The
 * values are chosen extremes, powers of ten with their nearest neighbours, and pseudo-random
 * doubles from a fixed seed, so a failure repeats.
 */
#include "nmea/DecimalDigits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The digits as std::to_chars would write them: "d.ddddddddddddddddde+XX".
std::string Scientific(const DecimalDigits& x) {
  // The significand reads as a fraction 0.ddd times ten to the e, so setting the point behind its
  // first digit lowers the power by one.
  std::string text = std::to_string(x.significand);
  text.insert(1, 1, '.');
  const int power = x.e - 1;
  text += power < 0 ? "e-" : "e+";
  // to_chars writes at least two exponent digits: e = 1 gives "e+00".
  if (std::abs(power) < 10) text += '0';
  text += std::to_string(std::abs(power));
  return text;
}

std::string Reference(double magnitude) {
  char buffer[32];
  // The precision counts only digits after the point, hence one less than kMaxDigits.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                 std::chars_format::scientific, kMaxDigits - 1)
                       .ptr;
  return std::string(buffer, end);
}

}  // namespace

// The digits agree with std::to_chars everywhere, ties and powers of ten included.
TEST(DecimalDigits, AgreeWithToChars) {
  std::vector<double> values = {
      1e-300,   1e-5, 9.99999e-5, 1e-4,   0.05,   0.1,  0.15,  1,      12.35,
      59.99995, 60,   1e15,       0x1p53, 9.9e16, 1e17, 1e300, 5e-324, 1.7976931348623157e308};
  for (int k = -20; k <= 20; ++k) {
    const double power = std::pow(10.0, k);
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)});
  }
  std::mt19937_64 random(20240601);
  // The shift by 11 leaves 53 bits, which a double holds exactly.
  for (int i = 0; i < 20000; ++i) {
    // Odd mantissas over small powers of two land on exact 19-digit ties.
    const double odd = static_cast<double>((random() >> 11) | 1);
    values.push_back(std::ldexp(odd, -static_cast<int>(random() % 12)));
    values.push_back(std::ldexp(odd, static_cast<int>(random() % 140) - 120));
  }
  for (double value : values) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << value);
    ASSERT_EQ(Scientific(DigitsOf(value)), Reference(value));
  }
}
