#include "ais/AisMessages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTextCallSign = 7;
constexpr int kTextName = 20;

unsigned Clamped(int value, int most) { return static_cast<unsigned>(std::clamp(value, 0, most)); }

void PutDimensions(AisBits& bits, int toBow, int toStern, int toPort, int toStarboard) {
  // 511 m and 63 m stand for themselves "or more".
  bits.PutUnsigned(Clamped(toBow, 511), 9);
  bits.PutUnsigned(Clamped(toStern, 511), 9);
  bits.PutUnsigned(Clamped(toPort, 63), 6);
  bits.PutUnsigned(Clamped(toStarboard, 63), 6);
}

void PutHead(AisBits& bits, unsigned type, uint8_t repeat, uint32_t mmsi) {
  bits.PutUnsigned(type, 6);
  bits.PutUnsigned(repeat, 2);
  bits.PutUnsigned(mmsi, 30);
}

}  // namespace

uint32_t SotdmaState(uint64_t reportNumber, int utcHour, int utcMinute, int slot, int stations) {
  const unsigned timeout = 7 - static_cast<unsigned>(reportNumber % 8);
  unsigned subMessage = 0;
  if (timeout == 1)
    subMessage = Clamped(utcHour, 23) << 9 | Clamped(utcMinute, 59) << 2;
  else if (timeout == 0 || timeout % 2 == 0)
    subMessage = Clamped(slot, 2249);  // the slot offset (0) or the slot number (2, 4, 6)
  else
    subMessage = Clamped(stations, 16383);
  constexpr unsigned kUtcDirect = 0;
  return kUtcDirect << 17 | timeout << 14 | subMessage;
}

int RateOfTurnField(std::optional<double> degreesPerMinute) {
  if (!degreesPerMinute || !std::isfinite(*degreesPerMinute)) return -128;
  // 4.733 sqrt(ROT) rounded, its sign kept; 126 stands for 708 degrees a minute or more. The rate
  // comes from the course, not from a turn indicator, but it is a rate: +-127 (turning faster than
  // 5 degrees in 30 s, no rate known) is not used.
  const double field = std::round(4.733 * std::sqrt(std::fabs(*degreesPerMinute)));
  const int magnitude = static_cast<int>(std::min(field, 126.0));
  return *degreesPerMinute < 0 ? -magnitude : magnitude;
}

unsigned SpeedField(std::optional<double> knots) {
  if (!knots || !std::isfinite(*knots)) return 1023;
  return static_cast<unsigned>(std::clamp(std::round(*knots * 10), 0.0, 1022.0));
}

int32_t LongitudeField(std::optional<double> degrees) {
  if (!degrees || !std::isfinite(*degrees)) return 181 * 600000;
  return static_cast<int32_t>(std::round(std::clamp(*degrees, -180.0, 180.0) * 600000));
}

int32_t LatitudeField(std::optional<double> degrees) {
  if (!degrees || !std::isfinite(*degrees)) return 91 * 600000;
  return static_cast<int32_t>(std::round(std::clamp(*degrees, -90.0, 90.0) * 600000));
}

unsigned CourseField(std::optional<double> degrees) {
  if (!degrees || !std::isfinite(*degrees)) return 3600;
  // 359.95 rounds to 3600, which is "not available": it is 0.0.
  const long tenths = std::lround(std::fmod(*degrees, 360.0) * 10);
  return static_cast<unsigned>((tenths % 3600 + 3600) % 3600);
}

unsigned HeadingField(std::optional<int> degrees) {
  if (!degrees) return 511;
  return static_cast<unsigned>((*degrees % 360 + 360) % 360);
}

unsigned SecondField(std::optional<int> second) {
  return second && *second >= 0 && *second <= 59 ? static_cast<unsigned>(*second) : 60;
}

AisBits BitsOf(const PositionReportA& report) {
  AisBits bits;
  PutHead(bits, 1, report.repeat, report.mmsi);
  bits.PutUnsigned(static_cast<unsigned>(report.status), 4);
  bits.PutSigned(RateOfTurnField(report.rateOfTurn), 8);
  bits.PutUnsigned(SpeedField(report.speed), 10);
  bits.PutFlag(report.accurate);
  bits.PutSigned(LongitudeField(report.longitude), 28);
  bits.PutSigned(LatitudeField(report.latitude), 27);
  bits.PutUnsigned(CourseField(report.course), 12);
  bits.PutUnsigned(HeadingField(report.heading), 9);
  bits.PutUnsigned(SecondField(report.second), 6);
  bits.PutUnsigned(report.manoeuvre, 2);
  bits.PutUnsigned(0, 3);  // spare
  bits.PutFlag(report.raim);
  bits.PutUnsigned(report.radioStatus, 19);
  return bits;
}

AisBits BitsOf(const StaticVoyageData& data) {
  AisBits bits;
  PutHead(bits, 5, data.repeat, data.mmsi);
  bits.PutUnsigned(data.aisVersion, 2);
  bits.PutUnsigned(data.imo, 30);
  bits.PutText(data.callSign, kTextCallSign);
  bits.PutText(data.name, kTextName);
  bits.PutUnsigned(data.shipType, 8);
  PutDimensions(bits, data.toBow, data.toStern, data.toPort, data.toStarboard);
  bits.PutUnsigned(data.epfd, 4);
  bits.PutUnsigned(data.etaMonth ? Clamped(*data.etaMonth, 12) : 0, 4);
  bits.PutUnsigned(data.etaDay ? Clamped(*data.etaDay, 31) : 0, 5);
  bits.PutUnsigned(data.etaHour ? Clamped(*data.etaHour, 23) : 24, 5);
  bits.PutUnsigned(data.etaMinute ? Clamped(*data.etaMinute, 59) : 60, 6);
  // 25.5 m stands for itself "or more".
  bits.PutUnsigned(static_cast<unsigned>(std::clamp(std::round(data.draught * 10), 0.0, 255.0)), 8);
  bits.PutText(data.destination, kTextName);
  bits.PutFlag(!data.dteReady);
  bits.PutUnsigned(0, 1);  // spare
  return bits;
}

AisBits BitsOf(const PositionReportB& report) {
  AisBits bits;
  PutHead(bits, 18, report.repeat, report.mmsi);
  bits.PutUnsigned(0, 8);  // regional reserve
  bits.PutUnsigned(SpeedField(report.speed), 10);
  bits.PutFlag(report.accurate);
  bits.PutSigned(LongitudeField(report.longitude), 28);
  bits.PutSigned(LatitudeField(report.latitude), 27);
  bits.PutUnsigned(CourseField(report.course), 12);
  bits.PutUnsigned(HeadingField(report.heading), 9);
  bits.PutUnsigned(SecondField(report.second), 6);
  bits.PutUnsigned(0, 2);  // regional reserve
  bits.PutFlag(report.carrierSense);
  bits.PutFlag(report.display);
  bits.PutFlag(report.dsc);
  bits.PutFlag(report.wholeBand);
  bits.PutFlag(report.message22);
  bits.PutFlag(report.assigned);
  bits.PutFlag(report.raim);
  bits.PutUnsigned(report.radioStatus, 20);
  return bits;
}

AisBits BitsOf(const StaticDataA& data) {
  AisBits bits;
  PutHead(bits, 24, data.repeat, data.mmsi);
  bits.PutUnsigned(0, 2);  // part A
  bits.PutText(data.name, kTextName);
  bits.PutUnsigned(0, 8);  // spare: the part is 168 bits as part B
  return bits;
}

AisBits BitsOf(const StaticDataB& data) {
  AisBits bits;
  PutHead(bits, 24, data.repeat, data.mmsi);
  bits.PutUnsigned(1, 2);  // part B
  bits.PutUnsigned(data.shipType, 8);
  bits.PutText(data.vendorId, 3);
  bits.PutUnsigned(data.unitModel, 4);
  bits.PutUnsigned(data.serial, 20);
  bits.PutText(data.callSign, kTextCallSign);
  if (data.mothership)
    bits.PutUnsigned(*data.mothership, 30);
  else
    PutDimensions(bits, data.toBow, data.toStern, data.toPort, data.toStarboard);
  bits.PutUnsigned(0, 6);  // spare
  return bits;
}
