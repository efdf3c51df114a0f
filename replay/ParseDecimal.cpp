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
