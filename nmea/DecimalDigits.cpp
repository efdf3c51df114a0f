#include "nmea/DecimalDigits.h"

#include <bit>
#include <charconv>

namespace {

// The fast path needs 128-bit integers, which 32-bit x86 compilers lack; there every number
// takes std::to_chars, which gives the same digits.
#ifdef __SIZEOF_INT128__
using uint128 = unsigned __int128;

// The range the sentences use. Within it, mantissa x 10^(18 - e) fits in 128 bits, so the
// digits come from one multiplication and one shift; outside it std::to_chars gives them.
constexpr double kFastLow = 1e-4;
constexpr double kFastHigh = 1e17;
constexpr int kMaxScale = 22;

struct PowersOfTen {
  uint128 value[kMaxScale + 1];
  constexpr PowersOfTen() : value() {
    uint128 power = 1;
    for (uint128& v : value) {
      v = power;
      power *= 10;
    }
  }
};
constexpr PowersOfTen kPowers;

// mantissa x 2^shift x 10^scale rounded to a whole number, ties to even.
uint128 Scaled(uint64_t mantissa, int shift, int scale) {
  const uint128 product = mantissa * kPowers.value[scale];
  if (shift >= 0) return product << shift;
  const uint128 whole = product >> -shift;
  const uint128 rest = product - (whole << -shift);
  const uint128 half = uint128{1} << (-shift - 1);
  return whole + (rest > half || (rest == half && (whole & 1) != 0) ? 1 : 0);
}

DecimalDigits FastDigits(double magnitude) {
  // magnitude = mantissa x 2^shift exactly, with 2^(b-1) <= magnitude < 2^b; the range admits
  // normal numbers only.
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int binaryExponent = static_cast<int>(bits >> 52) - 1022;
  const int shift = binaryExponent - 53;
  // e is this or one more (78913 / 2^18 is log10 2).
  int e = ((binaryExponent - 1) * 78913 >> 18) + 1;
  uint128 scaled = Scaled(mantissa, shift, kMaxDigits - e);
  if (scaled >= kPowers.value[kMaxDigits]) {
    // Either e was one too small, or the value rounded up to 10^e: rescaling settles both.
    ++e;
    scaled = Scaled(mantissa, shift, kMaxDigits - e);
  }
  return {static_cast<uint64_t>(scaled), e};
}
#endif

DecimalDigits GeneralDigits(double magnitude) {
  // Scientific form with 17 digits after the point: "d.ddddddddddddddddde+XX".
  char buffer[32];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                  std::chars_format::scientific, kMaxDigits - 1)
                        .ptr;
  uint64_t significand = static_cast<uint64_t>(buffer[0] - '0');
  for (const char* digit = buffer + 2; digit < buffer + kMaxDigits + 1; ++digit) {
    significand = significand * 10 + static_cast<uint64_t>(*digit - '0');
  }
  const char* exponent = buffer + kMaxDigits + 2;
  int power = 0;
  std::from_chars(exponent + 1, end, power);
  return {significand, (*exponent == '-' ? -power : power) + 1};
}

}  // namespace

#ifdef __SIZEOF_INT128__
DecimalDigits DigitsOf(double magnitude) {
  if (magnitude >= kFastLow && magnitude < kFastHigh) return FastDigits(magnitude);
  return GeneralDigits(magnitude);
}

uint64_t PowerOfTen(int n) { return static_cast<uint64_t>(kPowers.value[n]); }
#else
DecimalDigits DigitsOf(double magnitude) { return GeneralDigits(magnitude); }

uint64_t PowerOfTen(int n) {
  uint64_t power = 1;
  while (n-- > 0) power *= 10;
  return power;
}
#endif
