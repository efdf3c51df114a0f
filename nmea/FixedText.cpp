#include "nmea/FixedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Regional.h"

namespace {

constexpr int kMaxDigits = 18;

// A positive value rounded to 18 significant digits, seen as 0.d1 d2 ... dn x 10^e.
struct DecimalDigits {
  char digits[kMaxDigits];
  int count;
  int e;
};

DecimalDigits DigitsOf(double magnitude) {
  // Scientific form with 17 digits after the point: "d.ddddddddddddddddde+XX".
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                 std::chars_format::scientific, kMaxDigits - 1)
                       .ptr;
  DecimalDigits result;
  result.digits[0] = buffer[0];
  std::memcpy(result.digits + 1, buffer + 2, kMaxDigits - 1);
  result.count = kMaxDigits;
  const char* exponent = buffer + kMaxDigits + 2;
  const bool negative = *exponent == '-';
  int power = 0;
  std::from_chars(exponent + 1, end, power);
  result.e = (negative ? -power : power) + 1;
  return result;
}

// Keeps d1..dk, rounding half away from zero on d(k+1), and drops trailing zeros.
void RoundTo(DecimalDigits& x, int k) {
  if (k < kMaxDigits) {
    const bool up = x.digits[k] >= '5';
    x.count = k;
    if (up) {
      int i = k - 1;
      while (i >= 0 && x.digits[i] == '9') --i;
      if (i < 0) {
        x.digits[0] = '1';
        x.count = 1;
        ++x.e;
      } else {
        ++x.digits[i];
        x.count = i + 1;
      }
    }
  }
  while (x.count > 0 && x.digits[x.count - 1] == '0') --x.count;
}

std::string ZeroText(int decimals, char separator) {
  std::string text = "0";
  if (decimals > 0) {
    text += separator;
    text.append(decimals, '0');
  }
  return text;
}

void AppendFixed(std::string& text, const DecimalDigits& x, int decimals, char separator) {
  int next = 0;
  if (x.e >= 1) {
    next = std::min(x.e, x.count);
    text.append(x.digits, next);
    text.append(x.e - next, '0');
  } else {
    text += '0';
  }
  if (decimals <= 0) return;
  text += separator;
  const size_t fractionStart = text.size();
  if (x.e < 0) text.append(-x.e, '0');
  text.append(x.digits + next, x.count - next);
  text.append(decimals - (text.size() - fractionStart), '0');
}

void AppendScientific(std::string& text, const DecimalDigits& x, char separator) {
  text += x.digits[0];
  if (x.count > 1) {
    text += separator;
    text.append(x.digits + 1, x.count - 1);
  }
  text += 'E';
  char exponent[8];
  text.append(exponent, std::to_chars(exponent, exponent + sizeof exponent, x.e - 1).ptr);
}

}  // namespace

std::string FixedText(double value, int precision, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const char separator = DecimalSeparator();
  if (value == 0) return ZeroText(decimals, separator);

  const int p = std::clamp(precision, 2, kMaxDigits);
  DecimalDigits x = DigitsOf(std::fabs(value));
  const int64_t lastPlace = int64_t{x.e} + decimals;
  if (lastPlace < 0) return ZeroText(decimals, separator);
  RoundTo(x, static_cast<int>(std::min<int64_t>(lastPlace, p)));
  if (x.count == 0) return ZeroText(decimals, separator);

  std::string text;
  if (value < 0) text += '-';
  if (x.e > p) {
    AppendScientific(text, x, separator);
  } else {
    AppendFixed(text, x, decimals, separator);
  }
  return text;
}

std::string CommaToPoint(std::string text) {
  const char separator = DecimalSeparator();
  for (char& c : text) {
    if (c == ',' || c == separator) c = '.';
  }
  return text;
}
