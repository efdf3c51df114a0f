// CSV tracks: the delimiter the header uses, quoted fields, the columns named in many ways, the
// times with and without a zone (or as a date and a time of day), rows with invalid positions
// counted, and clear messages for a header without a position and for a value that cannot be
// read.
#include "formats/CsvSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "tests/formats/FormatTestSupport.h"
#include "tests/support/TempFiles.h"

namespace {

// Each test writes a short CSV text to a temporary file, opens a CsvSource on it and compares the
// records that come back. ReadAll and PointsOf gather them where only the result counts; direct
// calls of Next are used where the turn of a record or of a fault matters. Faults of the header
// are expected from the constructor, faults of a value from the call of Next that reaches its row.
// Expected altitudes are in feet, times are day numbers made by Moment, and a field the file
// leaves out is kMissingField.
TEST(CsvSource, CommaSemicolonAndTabTracksGiveTheSamePoints) {
  // The same two points in four dialects: LF, CRLF and lone CR line ends, with and without a final
  // line end, a byte order mark, a blank line between rows, and a nameless first column. In the
  // tab file 12:00:00+02:00 is the 10:00:00 UTC of the others.
  const char* files[] = {
      "lat,lon,ele,time\n47.5,8.25,100,2024-05-01T10:00:00Z\n-47.5,-8.25,,2024-05-01T10:00:01Z\n",
      "Latitude;Longitude;Altitude;Time\r\n47.5;8.25;100;2024-05-01T10:00:00Z\r\n"
      "-47.5;-8.25;;2024-05-01T10:00:01Z\r\n",
      "\xEF\xBB\xBF\tLAT\tLng\tElevation (m)\ttimestamp\n\t47.5\t8.25\t100\t2024-05-01 "
      "12:00:00+02:00\n"
      "\t-47.5\t-8.25\t\t2024-05-01T10:00:01.000Z",
      "\"latitude\",\"longitude\",\"alt\",\"date_time\"\r\"47.5\",\"8.25\",\"100\","
      "\"2024-05-01T10:00:00Z\"\r\r\"-47.5\",-8.25,\"\",2024-05-01T10:00:01Z\r",
  };
  const char delimiters[] = {',', ';', '\t', ','};
  for (size_t i = 0; i < std::size(files); ++i) {
    SCOPED_TRACE(files[i]);
    TempFile file(files[i], ".csv");
    CsvSource source(file.Path());
    EXPECT_EQ(source.Delimiter(), delimiters[i]);
    const std::vector<Record> records = ReadAll(source);
    ASSERT_EQ(records.size(), 2u);
    const SourcePoint& first = records[0].point;
    const SourcePoint& second = records[1].point;
    EXPECT_EQ(records[0].kind, SourceRead::Point);
    EXPECT_EQ(first.point.latitude, 47.5);
    EXPECT_EQ(first.point.longitude, 8.25);
    // The file gives metres and the point holds feet: 100 m is about 328.08 ft.
    EXPECT_DOUBLE_EQ(first.point.altitude, 100 / 0.3048);
    EXPECT_NEAR(first.point.time, Moment(2024, 5, 1, 10, 0, 0), 1e-9);
    EXPECT_EQ(second.point.latitude, -47.5);
    EXPECT_EQ(second.point.longitude, -8.25);
    // An empty altitude, quoted or bare, is a missing field and not a height of 0.
    EXPECT_EQ(second.point.altitude, kMissingField);
    EXPECT_NEAR(second.point.time, Moment(2024, 5, 1, 10, 0, 1), 1e-9);
    EXPECT_TRUE(source.TimesZoned());
    EXPECT_TRUE(source.HasTimes());
  }
}

TEST(CsvSource, QuotedFieldsMayHoldDelimitersQuotesAndBlanks) {
  // The comma in "Smith, J." must not split the field, or the latitude column would receive the
  // rest of the name. The latitude with blanks around it and the quoted numbers still read as
  // plain numbers.
  TempFile file(
      "name,lat,comment,lon\n"
      "\"Smith, J.\",  47.5 ,\"said \"\"hi\"\"; left\", 8.25\n"
      "\"a \"\"quoted\"\" name\",\"1\",\"\",\"2\"\n",
      ".csv");
  CsvSource source(file.Path());
  const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].point.latitude, 47.5);
  EXPECT_EQ(points[0].point.longitude, 8.25);
  EXPECT_EQ(points[1].point.latitude, 1);
  EXPECT_EQ(points[1].point.longitude, 2);
  EXPECT_EQ(points[0].point.time, kMissingField);
  EXPECT_FALSE(source.HasTimes());
}

TEST(CsvSource, AHeaderWithoutAPositionColumnSaysWhichIsMissing) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Column names are matched whole: latitude_deg does not pass for latitude. A file of nothing but
  // blank lines has no header at all and gets its own message.
  const Case cases[] = {
      {"lon,time\n8,2024-05-01T10:00:00Z\n", ": no latitude column (lat, latitude)"},
      {"latitude;elevation\n47;100\n", ": no longitude column (lon, lng, longitude)"},
      {"latitude_deg,longitude_deg\n47,8\n", ": no latitude column (lat, latitude)"},
      {"\n\n  \n", ": no header line naming the columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".csv");
    try {
      CsvSource source(file.Path());
      ADD_FAILURE() << "no exception";
    } catch (const EInOutError&) {
      ADD_FAILURE() << "an input/output error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), file.Path() + c.message);
    }
  }
}

TEST(CsvSource, RowsWithoutAValidPositionAreRecordsWithoutAPointAndCounted) {
  TempFile file(
      "lat,lon\n"
      "1,2\n"
      ",2\n"
      "1,\n"
      "91,2\n"
      "-90.5,2\n"
      "1,180.01\n"
      "nan,2\n"
      "1,inf\n"
      "1e400,2\n"
      "1.5.0,2\n"
      "north,2\n"
      "1\n"
      "\n"
      "90,-180\n",
      ".csv");
  CsvSource source(file.Path());
  const std::vector<Record> records = ReadAll(source);
  // Of the 14 lines after the header one is blank, which leaves 13 records: a point at each end
  // and 11 rows without one between them. The last row, 90,-180, shows that the limits themselves
  // are valid.
  ASSERT_EQ(records.size(), 13u);  // the blank line is passed over
  EXPECT_EQ(records.front().kind, SourceRead::Point);
  EXPECT_EQ(records.back().kind, SourceRead::Point);
  for (size_t i = 1; i + 1 < records.size(); ++i)
    EXPECT_EQ(records[i].kind, SourceRead::NoPoint) << i;
  EXPECT_EQ(source.SkippedPoints(), 11);
}

TEST(CsvSource, TimesWithoutAZoneAreTheTracksLocalTime) {
  struct Case {
    const char* text;
    DayNumberTime time;
  };
  // The date and the time of day may stand in columns of their own, in either order. Each time is
  // expected exactly as written, with no offset applied.
  const Case cases[] = {
      {"lat,lon,time\n1,2,2024-05-01T10:00:00\n", Moment(2024, 5, 1, 10, 0, 0)},
      {"lat,lon,date,time\n1,2,2024/05/01,10:00:00.250\n", Moment(2024, 5, 1, 10, 0, 0, 250)},
      {"Time,Date,lat,lon\n23:59:59,2024-05-01,1,2\n", Moment(2024, 5, 1, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".csv");
    CsvSource source(file.Path());
    EXPECT_FALSE(source.TimesZoned());  // known before the first point is read
    const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].point.time, c.time, 1e-9);
  }
}

TEST(CsvSource, AValueThatCannotBeReadStopsTheReadingInItsTurnWithItsLineAndColumn) {
  struct Case {
    const char* text;
    const char* message;
    // Points to read before the fault; 0 when the first row is already at fault.
    int pointsBefore = 1;
  };
  // The place is the line and column where the value itself starts: in "1;2; high" column 5 is a
  // blank, so the fault is at 6 and the quoted text has no blank. The first time read settles
  // whether the track has zones, and a later row that differs is a fault. 30 February is well
  // formed but no such day exists, so it is refused too.
  const Case cases[] = {
      {"lat,lon,time\n1,2,2024-05-01T10:00:00Z\n1,2,yesterday\n1,2,2024-05-01T10:00:02Z\n",
       ":3:5: not an ISO 8601 time: \"yesterday\""},
      {"lat;lon;ele\n1;2;3\n1;2; high\n", ":3:6: not an altitude: \"high\""},
      {"lat,lon,time\n1,2,2024-05-01T10:00:00Z\n1,2,2024-05-01T10:00:01\n",
       ":3:5: a time without a zone among times with one"},
      {"lat,lon,time\n1,2,2024-05-01T10:00:00\n1,2,2024-05-01T10:00:01Z\n",
       ":3:5: a time with a zone among times without one"},
      {"lat,lon,time\n1,2,2024-02-30T10:00:00Z\n",
       ":2:5: not an ISO 8601 time: \"2024-02-30T10:00:00Z\"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".csv");
    CsvSource source(file.Path());
    SourcePoint point;
    for (int i = 0; i < c.pointsBefore; ++i) EXPECT_EQ(source.Next(point), SourceRead::Point);
    // With a fault next in turn, looking ahead finds no point and does not throw; the fault is
    // left for Next.
    EXPECT_FALSE(source.PointAhead());
    try {
      source.Next(point);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), file.Path() + c.message);
    }
    EXPECT_TRUE(source.AtEnd());  // nothing after the fault
    // The fault is thrown once; a further call reports the end.
    EXPECT_EQ(source.Next(point), SourceRead::End);
  }
}

TEST(CsvSource, LooksAheadToTheNextPointWithoutTakingIt) {
  TempFile file("lat,lon\n1,2\nx,y\n3,4\n", ".csv");
  CsvSource source(file.Path());
  SourcePoint point;
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  // The look ahead goes past the unusable row x,y to the point 3,4, yet that row still comes out
  // of Next in its turn below.
  const std::optional<TrackPoint> ahead = source.PointAhead();
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->latitude, 3);
  EXPECT_EQ(source.Next(point), SourceRead::NoPoint);
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_EQ(point.point.latitude, 3);
  // The end is known as soon as the last point is taken, before Next has returned End.
  EXPECT_TRUE(source.AtEnd());
}

TEST(CsvSource, AFileThatCannotBeOpenedIsAnInOutError) {
  // The file is opened in the constructor, so building the object is enough to get the error.
  EXPECT_THROW(CsvSource("no such track.csv"), EInOutError);
}

}  // namespace
