#include "nmea/FieldTexts.h"

#include <gtest/gtest.h>

#include "track/TrackPoint.h"
#include "tests/nmea/RegionalSeparator.h"

TEST(FieldTexts, SpeedCourseAndAltitude) {
  struct Case {
    std::string (*field)(double);
    double value;
    const char* text;
  };
  const Case cases[] = {
      {SpeedText, 0, "0.0000"},
      {SpeedText, 12.34567, "12.3457"},
      {SpeedText, -3.25, "-3.2500"},
      {SpeedText, -0.00004, "0.0000"},
      {SpeedText, 123456.78901, "123456.7890"},
      {CourseText, 360, "360.0"},
      {CourseText, 359.5, "360.0"},
      {CourseText, 358.5, "359.0"},
      {CourseText, 12.25, "12.3"},
      {CourseText, 99.95, "100.0"},
      {CourseText, 123.45, "123.0"},
      // Feet to metres.
      {AltitudeText, 1000, "304.8"},
      {AltitudeText, 0, "0.0"},
      {AltitudeText, -0.1, "0.0"},
      {AltitudeText, -777.5, "-237.0"},
      {AltitudeText, 29029, "8848.0"},
      {AltitudeText, kMissingField, ""},
  };
  for (const char separator : {'.', ','}) {
    RegionalSeparator regional(separator);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "'" << separator << "' " << c.value);
      EXPECT_EQ(c.field(c.value), c.text);
    }
  }
}
