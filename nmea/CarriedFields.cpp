#include "nmea/CarriedFields.h"

#include <string>

#include "nmea/CoordinateText.h"
#include "nmea/FieldTexts.h"
#include "nmea/NmeaScan.h"
#include "nmea/ReceiverFix.h"
#include "nmea/StandardSentences.h"
#include "platform/Exceptions.h"

namespace {

template <typename Write>
std::optional<double> Read(Write write) {
  std::string text;
  write(text);
  double value = 0;
  if (!ParseNmeaNumber(text, value)) return std::nullopt;
  return value;
}

template <typename Parse>
std::optional<double> Coordinate(double degrees, int degreeDigits, char hemisphere, Parse parse) {
  std::string text;
  try {
    AppendCoordinateFieldText(text, degrees, degreeDigits);
  } catch (const EInvalidOp&) {
    return std::nullopt;
  }
  double value = 0;
  if (!parse(text, std::string_view(&hemisphere, 1), value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> CarriedLatitude(double degrees) {
  return Coordinate(degrees, 2, NorthSouth(degrees), ParseLatitude);
}

std::optional<double> CarriedLongitude(double degrees) {
  return Coordinate(degrees, 3, EastWest(degrees), ParseLongitude);
}

std::optional<double> CarriedSpeed(double knots) {
  return Read([knots](std::string& text) { AppendSpeedText(text, knots); });
}

std::optional<double> CarriedCourse(double degrees) {
  return Read([degrees](std::string& text) { AppendStandardCourseText(text, degrees); });
}

std::optional<double> CarriedAltitudeMetres(double feet) {
  return Read([feet](std::string& text) { AppendAltitudeText(text, feet); });
}

std::optional<double> CarriedDop(double dop) {
  return Read([dop](std::string& text) { AppendDopText(text, dop); });
}
