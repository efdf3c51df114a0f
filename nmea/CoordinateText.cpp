#include "nmea/CoordinateText.h"

#include <cmath>
#include <cstdint>

#include "nmea/FixedText.h"
#include "platform/Convert.h"
#include "platform/Exceptions.h"

CoordinateTexts CoordinateText(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 0x1p63)) throw EInvalidOp();
  const double whole = std::trunc(magnitude);
  int64_t degrees = static_cast<int64_t>(whole);
  std::string minutes = CommaToPoint(FixedText((magnitude - whole) * 60, 7, 4));
  if (minutes.size() == 6) minutes.insert(0, 1, '0');
  // Sixty minutes is no valid minutes field: a receiver that splits degrees from minutes would
  // reject "4860.0000" or read it wrongly, so the whole degree is carried.
  if (minutes.compare(0, 2, "60") == 0) {
    ++degrees;
    minutes = "00.0000";
  }
  return {IntToStr(degrees), std::move(minutes)};
}

std::string CoordinateFieldText(double value) {
  const CoordinateTexts texts = CoordinateText(value);
  std::string field = texts.degrees;
  field.append(texts.minutes, 0, 2);
  field += '.';
  field.append(texts.minutes, 3, 4);
  return field;
}

char NorthSouth(double latitude) { return latitude >= 0 ? 'N' : 'S'; }

char EastWest(double longitude) { return longitude >= 0 ? 'E' : 'W'; }
