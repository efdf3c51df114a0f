// Fixed-point and coordinate texts of arbitrary doubles against their documented properties:
// the alphabet, no sign on a zero, exactly `decimals` digits after the point, a value that reads
// back within the rounding, and the text before it in the buffer left as it was. A coordinate
// field is whole degrees (padded as asked) and "mm.mmmm" minutes below 60, and raises EInvalidOp
// exactly for |x| >= 2^63 and not-a-number.
//
// Bytes: the value (8), the precision (4), decimals (1, taken modulo 25).
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "nmea/CoordinateText.h"
#include "nmea/FieldTexts.h"
#include "nmea/FixedText.h"
#include "platform/Exceptions.h"

namespace {

// What a buffer holds before a text is appended to it: a sentence's fields so far.
constexpr std::string_view kBefore = "$GPRMC,000000,A,";
constexpr char kPoint = '.';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ClampedPrecision(int precision) { return precision < 2 ? 2 : precision > 18 ? 18 : precision; }

std::string Describe(double value, int precision, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a (%.17g), %d, %d", value, value, precision, decimals);
  return buffer;
}

bool IsSpecialText(std::string_view text, double value) {
  if (std::isnan(value)) return text == "NAN";
  if (std::isinf(value)) return text == (value < 0 ? "-INF" : "INF");
  return false;
}

void CheckFixedForm(std::string_view text, double value, int precision, int decimals,
                    const std::string& what) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view body = text.substr(negative ? 1 : 0);
  FUZZ_CHECK(!body.empty(), what);
  const size_t exponent = body.find('E');
  const std::string_view mantissa = body.substr(0, exponent);
  for (char c : mantissa) FUZZ_CHECK(IsDigit(c) || c == kPoint, what + " " + Printable(text));
  const bool zero = mantissa.find_first_of("123456789") == std::string_view::npos;
  FUZZ_CHECK(!(zero && negative), what + " " + Printable(text));
  FUZZ_CHECK(!negative || value < 0, what + " " + Printable(text));
  FUZZ_CHECK(negative || value >= 0 || zero, what + " " + Printable(text));

  if (exponent != std::string_view::npos) {
    // d[.ddd]E<n>: a first digit that is not 0, no trailing zero, an exponent without sign.
    FUZZ_CHECK(!zero && mantissa[0] != '0', what + " " + Printable(text));
    if (mantissa.size() > 1) {
      FUZZ_CHECK(mantissa[1] == kPoint && mantissa.size() > 2 && mantissa.back() != '0',
                 what + " " + Printable(text));
    }
    // Only values of 10^p or more take this form.
    const std::string_view power = body.substr(exponent + 1);
    FUZZ_CHECK(!power.empty() && power[0] != '0' && power.size() <= 3 &&
                   power.find_first_not_of("0123456789") == std::string_view::npos &&
                   std::atoi(std::string(power).c_str()) >= ClampedPrecision(precision),
               what + " " + Printable(text));
    return;
  }
  const size_t point = mantissa.find(kPoint);
  if (decimals > 0) {
    FUZZ_CHECK(point != std::string_view::npos && mantissa.size() - point - 1 == size_t(decimals),
               what + " " + Printable(text));
  } else {
    FUZZ_CHECK(point == std::string_view::npos, what + " " + Printable(text));
  }
  // Values of 10^p or more take the scientific form.
  const std::string_view integer = mantissa.substr(0, point);
  FUZZ_CHECK(!integer.empty() && integer.size() <= size_t(ClampedPrecision(precision)) &&
                 integer.find(kPoint) == std::string_view::npos &&
                 (integer.size() == 1 || integer[0] != '0'),
             what + " " + Printable(text));
}

// Rounding keeps min(e + decimals, p) significant digits of the value's 18-digit form.
void CheckReadsBack(const std::string& pointText, double value, int precision, int decimals,
                    const std::string& what) {
  const int p = ClampedPrecision(precision);
  const long double magnitude = std::fabs(static_cast<long double>(value));
  const long double lastPlace = 0.5L * std::pow(10.0L, -decimals);
  const long double lastDigit = 0.5L * magnitude * std::pow(10.0L, 1 - p);
  const long double allowed =
      (lastPlace > lastDigit ? lastPlace : lastDigit) * (1 + 1e-9L) + magnitude * 1e-17L;
  const long double back = std::strtold(pointText.c_str(), nullptr);
  FUZZ_CHECK(std::fabs(back - static_cast<long double>(value)) <= allowed,
             what + " " + Printable(pointText));
}

// The text `append` added after kBefore, which it must leave as it was.
template <class Append>
std::string Appended(Append append, const std::string& what) {
  std::string buffer(kBefore);
  append(buffer);
  FUZZ_CHECK(std::string_view(buffer).substr(0, kBefore.size()) == kBefore,
             what + " " + Printable(buffer));
  return buffer.substr(kBefore.size());
}

void CheckFixedText(double value, int precision, int decimals) {
  const std::string what = Describe(value, precision, decimals);
  const std::string text = Appended(
      [&](std::string& buffer) { AppendFixedText(buffer, value, precision, decimals); }, what);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(IsSpecialText(text, value), what + " " + Printable(text));
    return;
  }
  // The short way to the common fields must agree with the general writer byte for byte.
  const std::string general = Appended(
      [&](std::string& buffer) { AppendGeneralFixedText(buffer, value, precision, decimals); },
      what);
  FUZZ_CHECK(text == general, what + " " + Printable(text) + " " + Printable(general));
  CheckFixedForm(text, value, precision, decimals, what);
  CheckReadsBack(text, value, precision, decimals, what);
}

// The sentence fields: digits, a sign, a point and an exponent letter only.
void CheckFieldText(void (*append)(std::string&, double), double value) {
  const std::string text =
      Appended([&](std::string& buffer) { append(buffer, value); }, Describe(value, 0, 0));
  const std::string what = Describe(value, 0, 0) + " " + Printable(text);
  if (text == "NAN" || text == "INF" || text == "-INF") {
    FUZZ_CHECK(!std::isfinite(value), what);
    return;
  }
  for (char c : text) FUZZ_CHECK(IsDigit(c) || c == '-' || c == '.' || c == 'E', what);
}

// The field with its degrees padded to `degreeDigits`, checked against the unpadded one.
void CheckPaddedField(double value, int degreeDigits, const std::string& field,
                      const std::string& what) {
  const std::string padded = Appended(
      [&](std::string& buffer) { AppendCoordinateFieldText(buffer, value, degreeDigits); }, what);
  const size_t degrees = field.size() - 7;
  const size_t zeros = degrees < size_t(degreeDigits) ? size_t(degreeDigits) - degrees : 0;
  FUZZ_CHECK(padded == std::string(zeros, '0') + field, what + " padded " + Printable(padded));
}

void CheckCoordinateText(double value) {
  const std::string what = Describe(value, 7, 4);
  const bool representable = std::fabs(value) < 0x1p63;
  std::string field;
  try {
    field = Appended([&](std::string& buffer) { AppendCoordinateFieldText(buffer, value); }, what);
  } catch (const EInvalidOp&) {
    FUZZ_CHECK(!representable, what + " raises the invalid-operation error");
    return;
  }
  FUZZ_CHECK(representable, what + " has a coordinate text");
  FUZZ_CHECK(field.size() > 7, what + " field " + Printable(field));

  const std::string degrees = field.substr(0, field.size() - 7);
  const std::string minutes = field.substr(field.size() - 7);
  FUZZ_CHECK(!degrees.empty() && degrees.find_first_not_of("0123456789") == std::string::npos &&
                 (degrees.size() == 1 || degrees[0] != '0'),
             what + " degrees " + Printable(degrees));
  FUZZ_CHECK(minutes.size() == 7 && minutes[0] >= '0' && minutes[0] <= '5' && IsDigit(minutes[1]) &&
                 minutes[2] == '.' &&
                 minutes.find_first_not_of("0123456789", 3) == std::string::npos,
             what + " minutes " + Printable(minutes));
  CheckPaddedField(value, 2, field, what);
  CheckPaddedField(value, 3, field, what);

  unsigned long long whole = 0;
  std::from_chars(degrees.data(), degrees.data() + degrees.size(), whole);
  const long double minutesValue = std::strtold(minutes.c_str(), nullptr);
  const long double magnitude = std::fabs(static_cast<long double>(value));
  const long double apart = std::fabs((whole * 60.0L + minutesValue) - magnitude * 60);
  FUZZ_CHECK(apart <= 0.5e-4L * (1 + 1e-9L) + magnitude * 60 * 0x1p-52L,
             what + " " + Printable(field));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  const auto value = input.Take<double>();
  const auto precision = input.Take<int32_t>();
  const int decimals = input.Take<uint8_t>() % 25;

  CheckFixedText(value, precision, decimals);
  CheckFixedText(value, 9, 4);
  CheckFixedText(value, 3, 1);
  CheckFixedText(value, 20, 1);
  CheckCoordinateText(value);
  CheckFieldText(AppendSpeedText, value);
  CheckFieldText(AppendCourseText, value);
  CheckFieldText(AppendAltitudeText, value);
  return 0;
}
