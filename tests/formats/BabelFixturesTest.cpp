// One track written by GPSBabel as an NMEA log, a CSV file and a GeoJSON file (see
// babel_fixtures.sh) reads back as the track it was written from: positions, altitudes and the
// times across midnight, from each reader.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formats/CsvSource.h"
#include "formats/GeoJsonSource.h"
#include "formats/NmeaLogSource.h"
#include "tests/formats/FormatTestSupport.h"

namespace {

struct SourceRow {
  double latitude, longitude, metres;
  DayNumberTime time;
};

// fixtures/babel-source.csv
const std::vector<SourceRow> kTrack = {
    {47.1, 8.5, 400, Moment(2024, 5, 1, 23, 59, 58)},
    {47.15, 8.55, 401.5, Moment(2024, 5, 1, 23, 59, 59, 500)},
    {-33.9, -151.2, 0, Moment(2024, 5, 2, 0, 0, 1)},
    {-33.95, -151.25, 12.25, Moment(2024, 5, 2, 0, 1, 0)},
};

constexpr double kOneMillisecond = 1.0 / 86400000;

// GPSBabel writes no altitude of 0 m into GeoJSON: `zeroIsMissing`.
void ExpectTrack(const std::vector<SourcePoint>& points, double altitudeTolerance, bool timed,
                 bool zeroIsMissing = false) {
  ASSERT_EQ(points.size(), kTrack.size());
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(points[i].point.latitude, kTrack[i].latitude, 1e-9);
    EXPECT_NEAR(points[i].point.longitude, kTrack[i].longitude, 1e-9);
    if (zeroIsMissing && kTrack[i].metres == 0) {
      EXPECT_EQ(points[i].point.altitude, kMissingField);
    } else {
      EXPECT_NEAR(points[i].point.altitude, kTrack[i].metres / 0.3048, altitudeTolerance);
    }
    if (timed) {
      EXPECT_NEAR(points[i].point.time, kTrack[i].time, kOneMillisecond / 2);
    } else {
      EXPECT_EQ(points[i].point.time, kMissingField);
    }
  }
}

TEST(BabelFixtures, AnNmeaLogReadsBackAsItsTrackWithEachEpochsSentences) {
  NmeaLogSource source(BabelFile("track.nmea"));
  const std::vector<Record> records = ReadAll(source);
  const std::vector<SourcePoint> points = PointsOf(records);
  ExpectTrack(points, 1e-9, true);
  EXPECT_EQ(records.size(), kTrack.size());
  for (const SourcePoint& point : points) {
    ASSERT_EQ(point.recordedSentences.size(), 3u);  // RMC, GGA, GSA
    EXPECT_EQ(point.recordedSentences[0].substr(0, 7), "$GPRMC,");
    EXPECT_EQ(point.recordedSentences[2].substr(0, 7), "$GPGSA,");
    EXPECT_EQ(point.speedKnots, 0.0);
  }
  EXPECT_EQ(source.SkippedLines(), 0);
  EXPECT_TRUE(source.HasTimes());
}

TEST(BabelFixtures, ACsvFileWithDateAndTimeColumnsReadsBackAsItsTrack) {
  CsvSource source(BabelFile("track.csv"));
  // GPSBabel writes altitudes to a tenth of a metre.
  ExpectTrack(PointsOf(ReadAll(source)), 0.05 / 0.3048, true);
  EXPECT_FALSE(source.TimesZoned());  // its times carry no zone
  EXPECT_EQ(source.SkippedPoints(), 0);
}

TEST(BabelFixtures, AGeoJsonFileWithItsMembersInAlphabeticalOrderReadsBackAsItsTrack) {
  GeoJsonSource source(BabelFile("track.geojson"));
  ExpectTrack(PointsOf(ReadAll(source)), 1e-9, false, true);
  EXPECT_FALSE(source.HasTimes());
}

}  // namespace
