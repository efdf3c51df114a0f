#include "nmea/FieldTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "nmea/PositionSentences.h"
#include "nmea/ReceiverFix.h"
#include "nmea/SentenceFields.h"
#include "nmea/StandardSentences.h"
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

// The receiver's sentences write their numbers into a buffer; each must be the text its append
// gives, the checksum over it too, for every value a fix can hold.
TEST(FieldTexts, BufferedFieldsMatchTheirAppends) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {
      0,           -0.0,          359.95,
      359.94,      359.96,        99.95,
      9.99995,     0.005,         99.99,
      99.995,      100,           1e9,
      -1e9,        1e300,         -12.5,
      1e-300,      inf,           -inf,
      kUnknownDop, kMissingField, std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> any(-2000, 20000);
  for (int i = 0; i < 20000; ++i) {
    const double value = any(random);
    values.push_back(value);
    values.push_back(std::round(value * 100) / 100 + 0.005);  // a dilution's tie
    values.push_back(std::ldexp(value, static_cast<int>(random() % 60) - 30));
  }
  struct Field {
    const char* name;
    void (*put)(SentenceBuffer&, double);
    void (*append)(std::string&, double);
  };
  const Field fields[] = {{"speed", PutSpeed, AppendSpeedText},
                          {"course", PutStandardCourse, AppendStandardCourseText},
                          {"altitude", PutAltitude, AppendAltitudeText},
                          {"dop", PutDop, AppendDopText}};
  for (const Field& field : fields) {
    for (const double value : values) {
      std::string buffered = "left over";
      SentenceBuffer text(buffered, "GP", "XXX");
      field.put(text, value);
      text.Finish();
      std::string appended = "$GPXXX,";
      field.append(appended, value);
      AppendNmeaChecksum(appended);
      if (buffered != appended) {
        ADD_FAILURE() << field.name << " " << std::hexfloat << value << ": " << buffered
                      << " against " << appended;
        break;
      }
    }
  }
}
