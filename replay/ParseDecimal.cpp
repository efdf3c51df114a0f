#include "replay/ParseDecimal.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/Exceptions.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every halfway point between two doubles has at most 767 significant digits, so digits past
// this many matter only as "something non-zero follows", which one extra '1' stands for.
constexpr size_t kKeptDigits = 800;
// Exponents are clamped here; far beyond it the value is out of range either way.
constexpr int64_t kExponentLimit = 1'000'000'000;

// The significant digits of a decimal text and the power of ten that scales them.
class Mantissa {
 public:
  void AddIntegerDigit(char digit) {
    if (count_ == 0 && digit == '0') return;
    if (!Keep(digit)) ++exponent_;
  }
  void AddFractionDigit(char digit) {
    if (count_ == 0 && digit == '0') {
      --exponent_;
      return;
    }
    if (Keep(digit)) --exponent_;
  }
  void Scale(int64_t power) { exponent_ += power; }

  // The magnitude, or EOverflow.
  double Value() const {
    if (count_ == 0) return 0.0;
    int64_t exponent = exponent_;
    // The value lies in [10^(count-1+exponent), 10^(count+exponent)).
    if (static_cast<int64_t>(count_) - 1 + exponent > 308) throw EOverflow();
    if (static_cast<int64_t>(count_) + exponent < -324) return 0.0;
    if (!dropped_ && count_ <= 15 && exponent >= -22 && exponent <= 22) return Exact(exponent);

    char text[kKeptDigits + 32];
    char* end = text;
    for (size_t i = 0; i < count_; ++i) *end++ = digits_[i];
    if (dropped_) {
      *end++ = '1';
      --exponent;
    }
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;

    double value = 0.0;
    std::errc error = std::from_chars(text, end, value).ec;
    if (error == std::errc::result_out_of_range) {
      if (static_cast<int64_t>(count_) + exponent_ > 0) throw EOverflow();
      return 0.0;
    }
    return value;
  }

 private:
  // Up to 15 digits are a whole number below 2^53 and 10^0 to 10^22 are exact doubles, so one
  // multiplication or division rounds once: the nearest double, as the long way gives.
  double Exact(int64_t exponent) const {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    int64_t whole = 0;
    for (size_t i = 0; i < count_; ++i) whole = whole * 10 + (digits_[i] - '0');
    const double value = static_cast<double>(whole);
    return exponent >= 0 ? value * kPowers[exponent] : value / kPowers[-exponent];
  }

  bool Keep(char digit) {
    if (count_ < kKeptDigits) {
      digits_[count_++] = digit;
      return true;
    }
    if (digit != '0') dropped_ = true;
    return false;
  }

  char digits_[kKeptDigits];
  size_t count_ = 0;
  int64_t exponent_ = 0;
  bool dropped_ = false;
};

}  // namespace

double ParseDecimal(std::string_view text) {
  size_t i = 0;
  const size_t size = text.size();
  while (i < size && text[i] == ' ') ++i;

  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  Mantissa mantissa;
  bool anyDigit = false;
  for (; i < size && IsDigit(text[i]); ++i) {
    mantissa.AddIntegerDigit(text[i]);
    anyDigit = true;
  }
  if (i < size && (text[i] == '.' || text[i] == ',')) {
    for (++i; i < size && IsDigit(text[i]); ++i) {
      mantissa.AddFractionDigit(text[i]);
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0.0;

  // An exponent counts only when a digit follows its letter and sign; otherwise the number
  // ends before the letter.
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    size_t j = i + 1;
    bool negativeExponent = false;
    if (j < size && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    int64_t power = 0;
    for (; j < size && IsDigit(text[j]); ++j) {
      if (power < kExponentLimit) power = power * 10 + (text[j] - '0');
    }
    mantissa.Scale(negativeExponent ? -power : power);
  }

  double magnitude = mantissa.Value();
  return negative ? -magnitude : magnitude;
}
