/*
 * Gathers the digits into one whole number, counts those after the point and divides once: "-0.5"
 * becomes 5 / 10, then takes its sign. `value` is written just before Read is returned, so after
 * Long or Other it keeps what it held.
 */
#include "track/PlainDecimal.h"

#include <cstdint>

PlainDecimal ReadPlainDecimal(std::string_view text, double& value) {
  static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  uint64_t mantissa = 0;
  int digits = 0, fraction = -1;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // A very long text wraps this unsigned number harmlessly, since more than 15 digits end as
      // Long.
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return PlainDecimal::Other;
    }
  }
  if (digits == 0) return PlainDecimal::Other;
  if (digits > 15) return PlainDecimal::Long;
  // With no point `fraction` is still -1, which must not become an index.
  const double magnitude = static_cast<double>(mantissa) / kPowers[fraction < 0 ? 0 : fraction];
  value = negative ? -magnitude : magnitude;
  return PlainDecimal::Read;
}
