#pragma once
// The decimal digits every fixed-point text starts from: a positive finite double correctly
// rounded to 18 significant digits (ties to even, as std::to_chars rounds).
#include <cstdint>

inline constexpr int kMaxDigits = 18;

// The value is 0.d1 d2 ... d18 x 10^e, d1 not 0, and significand holds d1 ... d18 as an integer
// (10^17 <= significand < 10^18).
struct DecimalDigits {
  uint64_t significand;
  int e;
};

DecimalDigits DigitsOf(double magnitude);

// 10^n for n from 0 to 19.
uint64_t PowerOfTen(int n);
