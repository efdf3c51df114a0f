// CSV tracks: the delimiter the header uses, quoted fields, the columns named in many ways, the
// times with and without a zone (or as a date and a time of day), rows with invalid positions
// counted, and clear messages for a header without a position and for a value that cannot be
// read.
#include "formats/CsvSource.h"

#include "formats/DegreesText.h"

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
    int pointsBefore = 1;
  };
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
      // The field as read, its quotes taken off; a 12-hour time as written.
      {"lat,lon,ele\n1,2,3\n1,2, \"6\"\"2\"\n", ":3:6: not an altitude: \"6\"2\""},
      {"lat,lon,time\n1,2,2024-05-01T10:00:00\n1,2,2024-05-01 13:00 PM \n",
       ":3:5: not an ISO 8601 time: \"2024-05-01 13:00 PM\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".csv");
    CsvSource source(file.Path());
    SourcePoint point;
    for (int i = 0; i < c.pointsBefore; ++i) EXPECT_EQ(source.Next(point), SourceRead::Point);
    EXPECT_FALSE(source.PointAhead());
    try {
      source.Next(point);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), file.Path() + c.message);
    }
    EXPECT_TRUE(source.AtEnd());  // nothing after the fault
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

TEST(CsvSource, ReadsTheColumnsAndValuesOtherToolsWrite) {
  struct Case {
    const char* what;
    const char* text;
    double latitude, longitude, metres;
    DayNumberTime time;
    bool zoned;
  };
  const double none = kMissingField;
  const Case cases[] = {
      {"GPSBabel's UTC date and time", "lat,lon,ele,utc_d,utc_t\n1,2,3,2024/05/01,23:59:58.5\n", 1,
       2, 3, Moment(2024, 5, 1, 23, 59, 58, 500), true},
      {"a time named UTC", "lat,lon,Time (UTC)\n1,2,2024-05-01 10:00:00\n", 1, 2, none,
       Moment(2024, 5, 1, 10, 0, 0), true},
      {"height", "lat,lon,height\n1,2,10.5\n", 1, 2, 10.5, none, true},
      {"elevation in feet after a blank", "lat,lon,ele ft\n1,2,100\n", 1, 2, 30.48, none, true},
      {"altitude in feet in brackets", "lat,lon,Altitude (ft)\n1,2,100\n", 1, 2, 30.48, none, true},
      {"altitude in metres above the sea", "lat,lon,alt [m MSL]\n1,2,100\n", 1, 2, 100, none, true},
      {"12 hours in the morning", "lat,lon,date,time\n1,2,2024-05-01,11:00:00 AM\n", 1, 2, none,
       Moment(2024, 5, 1, 11, 0, 0), false},
      {"12 hours past midnight", "lat,lon,date,time\n1,2,2024/05/01,12:30:05 am\n", 1, 2, none,
       Moment(2024, 5, 1, 0, 30, 5), false},
      {"12 hours after noon, no seconds", "lat,lon,time\n1,2,2024-05-01 1:05 PM\n", 1, 2, none,
       Moment(2024, 5, 1, 13, 5, 0), false},
      {"12 hours at noon", "lat,lon,time\n1,2,2024-05-01T12:00:00.25 p.m.\n", 1, 2, none,
       Moment(2024, 5, 1, 12, 0, 0, 250), false},
      {"degrees and minutes with the hemisphere after",
       "lat,lon\n1\xC2\xB0"
       "14.04'S,36\xC2\xB0"
       "48.3'E\n",
       -(1 + 14.04 / 60), 36 + 48.3 / 60, none, none, true},
      {"the hemisphere before, blanks between", "lat;lon\nS 1 14.04;W 078 30\n", -(1 + 14.04 / 60),
       -78.5, none, none, true},
      {"degrees, minutes and seconds",
       "lat,lon\n\"47\xC2\xB0"
       "16'12.3\"\"N\",11\xC2\xB0"
       "24'W\n",
       47 + 16.0 / 60 + 12.3 / 3600, -(11 + 24.0 / 60), none, none, true},
      {"decimal degrees with a hemisphere", "lat,lon\n47.5N,8.25 e\n", 47.5, 8.25, none, none,
       true},
      {"seconds in quotes in both columns, a 12-hour time with blanks after it",
       "lat,lon,time\n\"47\xC2\xB0"
       "16'12.3\"\"N\",\"11\xC2\xB0"
       "24'36\"\"E\",2024-05-01 11:00 pm \t\n",
       47 + 16.0 / 60 + 12.3 / 3600, 11 + 24.0 / 60 + 36.0 / 3600, none,
       Moment(2024, 5, 1, 23, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".csv");
    CsvSource source(file.Path());
    const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].point.latitude, c.latitude, 1e-12);
    EXPECT_NEAR(points[0].point.longitude, c.longitude, 1e-12);
    if (c.metres == none) {
      EXPECT_EQ(points[0].point.altitude, kMissingField);
    } else {
      EXPECT_NEAR(points[0].point.altitude, c.metres / 0.3048, 1e-9);
    }
    EXPECT_NEAR(points[0].point.time, c.time, 1e-9);
    EXPECT_EQ(source.TimesZoned(), c.zoned);
  }
}

TEST(CsvSource, DegreesThatAreNoneOfTheFormsAreNoPosition) {
  const char* texts[] = {
      "1\xC2\xB0"
      "60'S",
      "1 2.5 3",
      "1.5 30",
      "N 1 S",
      "-1 S",
      "47N5",
      "1 2 3 4",
      "E 47",
      "\xC2\xB0",
      "S"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseDegreesText(text, true));
  }
  EXPECT_EQ(ParseDegreesText("-0 30", true), -0.5);
  EXPECT_EQ(ParseDegreesText("10:30:36", false), 10.51);
}

TEST(CsvSource, WithoutTimesReadABadTimeDoesNotRefuseTheFile) {
  TempFile file("lat,lon,date,time\n1,2,2024-05-01,10:00\n3,4,someday,later\n", ".csv");
  CsvSource source(file.Path(), {}, false);
  const std::vector<SourcePoint> points = PointsOf(ReadAll(source));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].point.time, kMissingField);
  EXPECT_EQ(points[1].point.latitude, 3);
}

TEST(CsvSource, SaysWhatItFoundWhenNoRowHasAPointOrAUnitCannotBeRead) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"lat,lon\n", ": no row after the header"},
      {"lat,lon\n\n \n", ": no row after the header"},
      {"lat,lon\n91,1\n,\nx,y\n", ": no point in 3 rows: 3 had no position"},
      {"lat,lon\n1\n", ": no point in 1 row: it had no position"},
      {"lat,lon,Altitude (km)\n1,2,3\n",
       ":1:9: an altitude in a unit that is not read: \"km\" (m, ft)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".csv");
    std::string message;
    try {
      CsvSource source(file.Path());
      EXPECT_FALSE(source.AtEnd());  // the fault is left to come
      ReadAll(source);
    } catch (const Exception& error) {
      message = error.Message();
    }
    EXPECT_EQ(message, file.Path() + c.message);
  }
}

TEST(CsvSource, AFileThatCannotBeOpenedIsAnInOutError) {
  // The file is opened in the constructor, so building the object is enough to get the error.
  EXPECT_THROW(CsvSource("no such track.csv"), EInOutError);
}

}  // namespace
