// The noise's scale is the dilution of the sky the receiver sees at the true point, at the point's
// moment in UTC.
#include "assembly/SkyErrorScale.h"

#include <gtest/gtest.h>

#include "sky/Sky.h"
#include "track/DayNumber.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

SourcePoint PointAt(DayNumberTime time, bool utc) {
  SourcePoint point;
  point.point.latitude = 47.2692;
  point.point.longitude = 11.4041;
  point.point.altitude = 574 / kMetresPerFoot;
  point.point.time = time;
  point.utcTime = utc;
  return point;
}

TEST(SkyErrorScale, TheDilutionAtThePointsMomentInUtc) {
  const DayNumberTime utc = DayNumber(UtcDateTime{2024, 6, 15, 8, 0, 0, 0});
  const Sky sky = SkyAt(47.2692, 11.4041, 574, utc, 10);
  ASSERT_TRUE(sky.dopKnown);
  const FixedOffsetZone twoHoursEast(2 * 3600);
  // A local time two hours east of UTC, and a time recorded in UTC, are the same moment.
  const struct {
    const char* what;
    SourcePoint point;
    const TimeZoneRule* zone;
  } cases[] = {{"local", PointAt(utc + 2.0 / 24, false), &twoHoursEast},
               {"UTC", PointAt(utc, true), &twoHoursEast},
               {"no zone", PointAt(utc, false), nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ErrorScale scale = SkyErrorScale(c.zone, 10)(c.point);
    EXPECT_EQ(scale.horizontal, sky.hdop);
    EXPECT_EQ(scale.vertical, sky.vdop);
  }
  // Hours later the geometry is another.
  EXPECT_NE(SkyErrorScale(nullptr, 10)(PointAt(utc + 0.125, true)).horizontal, sky.hdop);
}

TEST(SkyErrorScale, NoDilutionIsTheWorstGeometry) {
  const DayNumberTime utc = DayNumber(UtcDateTime{2024, 6, 15, 8, 0, 0, 0});
  ASSERT_FALSE(SkyAt(47.2692, 11.4041, 574, utc, 60).dopKnown);
  const ErrorScale scale = SkyErrorScale(nullptr, 60)(PointAt(utc, true));
  EXPECT_EQ(scale.horizontal, kMostErrorScale);
  EXPECT_EQ(scale.vertical, kMostErrorScale);
}

}  // namespace
