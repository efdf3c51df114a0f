#include "nmea/CoordinateText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "nmea/FixedText.h"
#include "platform/Exceptions.h"

namespace {

constexpr size_t kMinutesLength = 7;  // "mm.mmmm"

struct DegreesMinutes {
  int64_t degrees;
  char minutes[kMinutesLength];
};

DegreesMinutes Split(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 0x1p63)) throw EInvalidOp();
  const double whole = std::trunc(magnitude);
  DegreesMinutes result{static_cast<int64_t>(whole), {'0'}};
  // 0 <= minutes < 60 gives "m.mmmm" or "mm.mmmm"; the short one gets its leading "0".
  std::string minutes;
  AppendFixedText(minutes, (magnitude - whole) * 60, 7, 4, '.');
  minutes.copy(result.minutes + kMinutesLength - minutes.size(), minutes.size());
  // Sixty minutes is no valid minutes field: a receiver that splits degrees from minutes would
  // reject "4860.0000" or read it wrongly, so the whole degree is carried.
  if (result.minutes[0] == '6' && result.minutes[1] == '0') {
    ++result.degrees;
    std::copy_n("00.0000", kMinutesLength, result.minutes);
  }
  return result;
}

void AppendDegrees(std::string& text, int64_t degrees) {
  char digits[20];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, degrees).ptr);
}

}  // namespace

CoordinateTexts CoordinateText(double value) {
  const DegreesMinutes split = Split(value);
  CoordinateTexts texts;
  AppendDegrees(texts.degrees, split.degrees);
  texts.minutes.assign(split.minutes, kMinutesLength);
  return texts;
}

void AppendCoordinateFieldText(std::string& text, double value) {
  const DegreesMinutes split = Split(value);
  AppendDegrees(text, split.degrees);
  text.append(split.minutes, 2);
  text += '.';
  text.append(split.minutes + 3, 4);
}

std::string CoordinateFieldText(double value) {
  std::string text;
  AppendCoordinateFieldText(text, value);
  return text;
}

char NorthSouth(double latitude) { return latitude >= 0 ? 'N' : 'S'; }

char EastWest(double longitude) { return longitude >= 0 ? 'E' : 'W'; }
