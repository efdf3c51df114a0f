#include "nmea/FixedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "nmea/DecimalDigits.h"

namespace {

constexpr char kPoint = '.';

// The digits left after rounding: the value is the integer `digits` (of `count` digits, no
// trailing zero) times 10^(e - count).
struct Rounded {
  uint64_t digits;
  int count;
  int e;
};

// Keeps d1..dk of the 18-digit form, rounding half away from zero on d(k+1); when the carry
// runs past d1 (or k is 0), the digits become 1 and e grows by one.
Rounded RoundTo(DecimalDigits x, int k) {
  Rounded r{x.significand, k, x.e};
  if (k < kMaxDigits) {
    const uint64_t unit = PowerOfTen(kMaxDigits - k);
    r.digits = x.significand / unit;
    if (x.significand % unit >= unit / 2) ++r.digits;
    if (r.digits == PowerOfTen(k)) {
      r.digits = 1;
      r.count = 1;
      ++r.e;
    }
  }
  while (r.digits != 0 && r.digits % 10 == 0) {
    r.digits /= 10;
    --r.count;
  }
  if (r.digits == 0) r.count = 0;
  return r;
}

void WriteDigits(char* digits, const Rounded& r) {
  uint64_t rest = r.digits;
  for (int i = r.count - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
}

// "0", then the point and `decimals` zeros: never a sign.
void AppendZero(std::string& text, int decimals) {
  text += '0';
  if (decimals > 0) {
    text += kPoint;
    text.append(static_cast<size_t>(decimals), '0');
  }
}

void AppendFixed(std::string& text, bool negative, const Rounded& r, int decimals) {
  const size_t sign = negative ? 1 : 0;
  const size_t integerLength = r.e >= 1 ? static_cast<size_t>(r.e) : 1;
  const size_t fractionStart = sign + integerLength + 1;
  const size_t start = text.size();
  // Every place not given a digit below is a zero: the integer places beyond the digits, the
  // "0" before the point, the zeros after it and the padding.
  text.append(decimals > 0 ? fractionStart + static_cast<size_t>(decimals) : sign + integerLength,
              '0');
  char* out = text.data() + start;
  if (negative) out[0] = '-';
  if (decimals > 0) out[fractionStart - 1] = kPoint;
  // Straight into their places, from the last digit back: a digit of place 10^p with p >= 0
  // lies in the integer part, one of 10^-j the j-th after the point (a value below 0.1 has
  // zeros before its first one). The rounding left no digit beyond the decimals.
  char* const units = out + sign + integerLength - 1;
  char* const tenths = out + fractionStart;
  uint64_t rest = r.digits;
  for (int place = r.e - r.count; place < r.e; ++place) {
    const char digit = static_cast<char>('0' + rest % 10);
    rest /= 10;
    if (place >= 0) {
      units[-place] = digit;
    } else {
      tenths[-place - 1] = digit;
    }
  }
}

void AppendScientific(std::string& text, bool negative, const Rounded& r) {
  // At most sign, 18 digits, point, "E" and a three-digit exponent.
  char buffer[32];
  char* out = buffer;
  if (negative) *out++ = '-';
  char digits[kMaxDigits];
  WriteDigits(digits, r);
  *out++ = digits[0];
  if (r.count > 1) {
    *out++ = kPoint;
    out = std::copy(digits + 1, digits + r.count, out);
  }
  *out++ = 'E';
  out = std::to_chars(out, buffer + sizeof buffer, r.e - 1).ptr;
  text.append(buffer, out);
}

}  // namespace

char* WriteCommonFixedText(char* out, double value, int precision, int decimals) {
  // The product lies within 2 x 10^-7 of the value's 18-digit form times 10^decimals, so the
  // nearest whole number of it is the 18-digit form's rounding wherever the product's fraction
  // is not within 10^-6 of a half.
  constexpr double kScales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  constexpr uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                  100000, 1000000, 10000000, 100000000, 1000000000};
  constexpr double kTieMargin = 1e-6;
  if (decimals < 0 || decimals > 9) return nullptr;
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * kScales[decimals];
  // Fewer than 10^9 units; and below 10^p - 1 of them, as a value at 10^p units or beyond
  // could carry into one digit more than the precision holds.
  const int p = std::clamp(precision, 2, kMaxDigits);
  const double most = p > 9 ? kScales[9] : kScales[p] - 1;
  if (!(scaled < most)) return nullptr;
  const auto whole = static_cast<uint32_t>(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= kTieMargin) return nullptr;
  uint32_t units = whole + (fraction > 0.5 ? 1 : 0);
  // Zero never carries a sign, however small the negative value it was rounded from.
  if (value < 0 && units != 0) *out++ = '-';
  // The digits before the point, at least one, then the decimals.
  int length = decimals + 1;
  for (uint32_t rest = units / kPowers[decimals]; rest >= 10; rest /= 10) ++length;
  char* const end = out + length + (decimals > 0 ? 1 : 0);
  char* at = end;
  for (int i = 0; i < decimals; ++i, units /= 10) *--at = static_cast<char>('0' + units % 10);
  if (decimals > 0) *--at = kPoint;
  do {
    *--at = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  return end;
}

void AppendFixedText(std::string& text, double value, int precision, int decimals) {
  // Sign, nine digits, the point and nine decimals at most.
  char buffer[24];
  char* const end = WriteCommonFixedText(buffer, value, precision, decimals);
  if (end) {
    text.append(buffer, static_cast<size_t>(end - buffer));
    return;
  }
  AppendGeneralFixedText(text, value, precision, decimals);
}

void AppendGeneralFixedText(std::string& text, double value, int precision, int decimals) {
  if (std::isnan(value)) {
    text += "NAN";
    return;
  }
  if (std::isinf(value)) {
    text += value < 0 ? "-INF" : "INF";
    return;
  }
  if (value == 0) return AppendZero(text, decimals);

  const int p = std::clamp(precision, 2, kMaxDigits);
  const DecimalDigits x = DigitsOf(std::fabs(value));
  const int64_t lastPlace = int64_t{x.e} + decimals;
  if (lastPlace < 0) return AppendZero(text, decimals);
  const Rounded r = RoundTo(x, static_cast<int>(std::min<int64_t>(lastPlace, p)));
  if (r.count == 0) return AppendZero(text, decimals);
  if (r.e > p) return AppendScientific(text, value < 0, r);
  AppendFixed(text, value < 0, r, decimals);
}
