#include "nmea/CoordinateText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "nmea/DecimalDigits.h"
#include "platform/Exceptions.h"

namespace {

constexpr size_t kMinutesLength = 7;  // "mm.mmmm"
constexpr int kMinutesDecimals = 4;
constexpr uint64_t kSixtyMinutes = 600000;  // in ten-thousandths
constexpr int kMaxDegreeDigits = 3;

struct DegreesMinutes {
  int64_t degrees;
  char minutes[kMinutesLength];
};

// Minutes from 0 to below 60, times 10^4 and rounded as AppendFixedText rounds them to four
// decimals (half away from zero, judged on the 18-digit form): the digits of "mm.mmmm" as one
// number, without building the text through the general fixed-point writer.
uint64_t TenThousandths(double minutes) {
  if (minutes == 0) return 0;
  const DecimalDigits x = DigitsOf(minutes);
  // Below 60 the 18 digits always reach past the fourth decimal.
  const int dropped = kMaxDigits - x.e - kMinutesDecimals;
  if (dropped > kMaxDigits) return 0;  // below 0.00001: nothing left to round up
  const uint64_t unit = PowerOfTen(dropped);
  return x.significand / unit + (x.significand % unit >= unit / 2 ? 1 : 0);
}

DegreesMinutes Split(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 0x1p63)) throw EInvalidOp();
  const double whole = std::trunc(magnitude);
  DegreesMinutes result{static_cast<int64_t>(whole), {}};
  uint64_t minutes = TenThousandths((magnitude - whole) * 60);
  // Sixty minutes is no valid minutes field: a receiver that splits degrees from minutes would
  // reject "4860.0000" or read it wrongly, so the whole degree is carried.
  if (minutes >= kSixtyMinutes) {
    ++result.degrees;
    minutes = 0;
  }
  for (size_t i = kMinutesLength; i-- > 0;) {
    if (i == 2) {
      result.minutes[i] = '.';
    } else {
      result.minutes[i] = static_cast<char>('0' + minutes % 10);
      minutes /= 10;
    }
  }
  return result;
}

}  // namespace

void AppendCoordinateFieldText(std::string& text, double value, int degreeDigits) {
  const DegreesMinutes split = Split(value);
  // Degrees and minutes side by side, appended at once; the zeros that pad the degrees are
  // written first, the digits after them.
  char digits[20];
  const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, split.degrees).ptr;
  const auto length = static_cast<int>(digitsEnd - digits);
  const int zeros = std::clamp(degreeDigits - length, 0, kMaxDegreeDigits);
  char field[kMaxDegreeDigits + sizeof digits + kMinutesLength];
  char* end = std::fill_n(field, zeros, '0');
  end = std::copy(static_cast<const char*>(digits), digitsEnd, end);
  end = std::copy_n(split.minutes, kMinutesLength, end);
  text.append(field, end);
}

char NorthSouth(double latitude) { return latitude >= 0 ? 'N' : 'S'; }

char EastWest(double longitude) { return longitude >= 0 ? 'E' : 'W'; }
