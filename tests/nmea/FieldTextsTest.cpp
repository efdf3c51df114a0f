/*
 * Checks the texts of speed, course and altitude from one table, which names the function to call
 * in each row. Every text is appended to a sentence already begun.
 */
#include "nmea/FieldTexts.h"

#include <gtest/gtest.h>

#include "track/TrackPoint.h"

TEST(FieldTexts, SpeedCourseAndAltitude) {
  struct Case {
    void (*append)(std::string&, double);
    double value;
    const char* text;
  };
  // Course keeps three significant digits, yet always writes one decimal: 123.45 becomes 123.0 and
  // 99.95 becomes 100.0. A value that rounds to zero loses its sign, and a missing altitude leaves
  // the field empty.
  const Case cases[] = {
      {AppendSpeedText, 0, "0.0000"},
      {AppendSpeedText, 12.34567, "12.3457"},
      {AppendSpeedText, -3.25, "-3.2500"},
      {AppendSpeedText, -0.00004, "0.0000"},
      {AppendSpeedText, 123456.78901, "123456.7890"},
      {AppendCourseText, 360, "360.0"},
      {AppendCourseText, 359.5, "360.0"},
      {AppendCourseText, 358.5, "359.0"},
      {AppendCourseText, 12.25, "12.3"},
      {AppendCourseText, 99.95, "100.0"},
      {AppendCourseText, 123.45, "123.0"},
      // Feet to metres.
      {AppendAltitudeText, 1000, "304.8"},
      {AppendAltitudeText, 0, "0.0"},
      {AppendAltitudeText, -0.1, "0.0"},
      {AppendAltitudeText, -777.5, "-237.0"},
      {AppendAltitudeText, 29029, "8848.0"},
      {AppendAltitudeText, kMissingField, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // After the fields before it in the sentence, which stay as they are.
    std::string sentence = "$GPRMC,0,";
    c.append(sentence, c.value);
    EXPECT_EQ(sentence, std::string("$GPRMC,0,") + c.text);
  }
}
