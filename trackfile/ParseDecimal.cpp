#include "trackfile/ParseDecimal.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/Exceptions.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Exponents are clamped here; far beyond it the value is out of range either way.
constexpr int64_t kExponentLimit = 1'000'000'000;

// For a number too large or too small for a double: whether it is too large. The number is
// the scanned form without sign, its point possibly a comma.
bool BeyondDoubleRange(std::string_view number) {
  // The power of ten of the first significant digit, plus one.
  int64_t magnitude = 0;
  size_t i = 0;
  while (i < number.size() && number[i] == '0') ++i;
  size_t integerDigits = 0;
  for (; i < number.size() && IsDigit(number[i]); ++i) ++integerDigits;
  if (integerDigits > 0) {
    magnitude = static_cast<int64_t>(integerDigits);
  } else if (i < number.size() && (number[i] == '.' || number[i] == ',')) {
    for (++i; i < number.size() && number[i] == '0'; ++i) --magnitude;
  }
  const size_t e = number.find_first_of("Ee");
  if (e != std::string_view::npos) {
    size_t j = e + 1;
    const bool negativeExponent = number[j] == '-';
    if (number[j] == '+' || number[j] == '-') ++j;
    int64_t power = 0;
    for (; j < number.size(); ++j) {
      if (power < kExponentLimit) power = power * 10 + (number[j] - '0');
    }
    magnitude += negativeExponent ? -power : power;
  }
  return magnitude > 0;
}

}  // namespace

double ParseDecimal(std::string_view text) {
  size_t i = 0;
  const size_t size = text.size();
  while (i < size && text[i] == ' ') ++i;

  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const size_t start = i;
  // The digits as a whole number too, for the short texts track files are made of.
  uint64_t whole = 0;
  for (; i < size && IsDigit(text[i]); ++i)
    whole = whole * 10 + static_cast<uint64_t>(text[i] - '0');
  size_t digits = i - start;
  size_t fractionDigits = 0;
  size_t comma = std::string_view::npos;
  if (i < size && (text[i] == '.' || text[i] == ',')) {
    if (text[i] == ',') comma = i - start;
    const size_t fraction = ++i;
    for (; i < size && IsDigit(text[i]); ++i)
      whole = whole * 10 + static_cast<uint64_t>(text[i] - '0');
    fractionDigits = i - fraction;
    digits += fractionDigits;
  }
  if (digits == 0) return 0.0;

  // An exponent counts only when a digit follows its letter and sign; otherwise the number
  // ends before the letter.
  bool exponent = false;
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    size_t j = i + 1;
    if (j < size && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < size && IsDigit(text[j])) {
      while (j < size && IsDigit(text[j])) ++j;
      i = j;
      exponent = true;
    }
  }
  // Up to 15 digits are a whole number below 2^53, and 10^0 to 10^15 are exact doubles: one
  // division rounds once, to the same double as the long way.
  if (!exponent && digits <= 15) {
    const double magnitude = static_cast<double>(whole) / kPowersOfTen[fractionDigits];
    return negative ? -magnitude : magnitude;
  }

  std::string_view number = text.substr(start, i - start);
  std::string withPoint;
  if (comma != std::string_view::npos) {
    withPoint.assign(number);
    withPoint[comma] = '.';
    number = withPoint;
  }
  // std::from_chars gives the correctly rounded double for any number of digits.
  double magnitude = 0.0;
  if (std::from_chars(number.data(), number.data() + number.size(), magnitude).ec ==
      std::errc::result_out_of_range) {
    if (BeyondDoubleRange(number)) throw EOverflow();
    magnitude = 0.0;
  }
  return negative ? -magnitude : magnitude;
}
