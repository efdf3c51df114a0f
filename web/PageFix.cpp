#include "web/PageFix.h"

#include <algorithm>
#include <cstdio>

#include "nmea/CarriedFields.h"
#include "nmea/ReceiverSentences.h"
#include "platform/TimeZone.h"
#include "track/DayNumber.h"

namespace {

constexpr double kKilometresPerHourPerKnot = 1.852;
constexpr double kMetresPerFoot = 0.3048;
constexpr int kFullCircle = 360;

std::optional<std::string> IsoTime(const UtcTime& utc, int year) {
  if (!utc.known) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, utc.month, utc.day,
                utc.hour, utc.minute, utc.second);
  std::string iso = text;
  if (utc.hundredths != 0) {
    std::snprintf(text, sizeof text, ".%02d", utc.hundredths);
    iso += text;
  }
  return iso + "Z";
}

// The nearest whole number of an angle of 0 or more (a half up), as GSV writes it.
int Rounded(double value) { return static_cast<int>(value + 0.5); }

void AddSky(PageFix& page, const ReceiverFix& fix, bool gsa) {
  const int used = fix.valid && fix.sky ? fix.sky->usedCount : 0;
  std::vector<SkySatellite> satellites;
  for (int i = 0; fix.sky && i < fix.sky->inViewCount; ++i) {
    const SatelliteInView& s = fix.sky->inView[i];
    SkySatellite satellite;
    satellite.prn = s.prn % 100;
    satellite.elevation = std::clamp(Rounded(s.elevation), 0, 90);
    satellite.azimuth = Rounded(s.azimuth) % kFullCircle;
    if (fix.valid) satellite.snr = std::clamp(s.snr, 0, 99);
    satellite.used = gsa && used > 0 && s.used;
    satellites.push_back(satellite);
  }
  // In the order of their numbers, as a reader of GSV lists them.
  std::stable_sort(satellites.begin(), satellites.end(),
                   [](const SkySatellite& a, const SkySatellite& b) { return a.prn < b.prn; });
  page.satellites = std::move(satellites);
}

}  // namespace

PageFix PageFixOf(const ReceiverFix& fix, const ReceiverChoice& sentences) {
  const bool gga = sentences.Has(ReceiverSentence::Gga);
  const bool rmc = sentences.Has(ReceiverSentence::Rmc);
  const bool gll = sentences.Has(ReceiverSentence::Gll);
  const bool vtg = sentences.Has(ReceiverSentence::Vtg);
  const bool zda = sentences.Has(ReceiverSentence::Zda);
  const bool gsa = sentences.Has(ReceiverSentence::Gsa);
  PageFix page;
  if (rmc || zda) {
    const int yy = fix.utc.year % 100;
    page.time = IsoTime(fix.utc, zda ? fix.utc.year : yy < 80 ? 2000 + yy : 1900 + yy);
  }
  if ((gga || rmc || gll) && fix.located) {
    const std::optional<double> latitude = CarriedLatitude(fix.latitude);
    const std::optional<double> longitude = CarriedLongitude(fix.longitude);
    if (latitude && longitude) {
      page.latitude = latitude;
      page.longitude = longitude;
    }
  }
  if ((rmc || vtg) && fix.valid) {
    page.knots = CarriedSpeed(fix.speed);
    page.course = CarriedCourse(fix.course);
  }
  if (vtg && fix.valid) page.kmh = CarriedSpeed(fix.speed * kKilometresPerHourPerKnot);
  if (!page.kmh && page.knots) page.kmh = *page.knots * kKilometresPerHourPerKnot;
  if (gga && fix.altitude != kMissingField) page.altitude = CarriedAltitudeMetres(fix.altitude);
  const int used = fix.valid && fix.sky ? fix.sky->usedCount : 0;
  page.valid = fix.valid || !(gga || rmc || gll);
  if (gsa && used < 3) page.valid = false;  // GSA's mode 1: no fix
  if (gsa) {
    const bool known = used > 0 && fix.sky && fix.sky->dopKnown;
    page.pdop = CarriedDop(known ? fix.sky->pdop : kUnknownDop);
    page.hdop = CarriedDop(known ? fix.sky->hdop : kUnknownDop);
    page.vdop = CarriedDop(known ? fix.sky->vdop : kUnknownDop);
  }
  if (sentences.Has(ReceiverSentence::Gsv)) AddSky(page, fix, gsa);
  return page;
}

PageFix PageFixOf(const SourcePoint& read) {
  static const FixedOffsetZone utc(0);
  const TrackPoint& point = read.point;
  PageFix page;
  const UtcTime time = UtcFromLocal(point.time, utc);
  page.time = IsoTime(time, time.year);
  page.latitude = point.latitude;
  page.longitude = point.longitude;
  page.knots = read.speedKnots;
  page.course = read.courseDegrees;
  if (page.knots) page.kmh = *page.knots * kKilometresPerHourPerKnot;
  if (point.altitude != kMissingField) page.altitude = point.altitude * kMetresPerFoot;
  page.valid = !read.fixLost;
  return page;
}
