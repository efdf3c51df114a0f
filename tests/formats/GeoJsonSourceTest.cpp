// GeoJSON: lines of Features, FeatureCollections, GeometryCollections and bare geometries in
// file order, whatever the order of their members; times from coordTimes or times; other
// geometries passed over; positions out of range counted; a malformed file's fault with its line
// and column after the points before it.
#include "formats/GeoJsonSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/JsonBounds.h"
#include "platform/Exceptions.h"
#include "tests/formats/FormatTestSupport.h"
#include "tests/support/TempFiles.h"

namespace {

// Each test writes a GeoJSON text to a temporary file, reads it through GeoJsonSource and compares
// the points with rows of expected values. The rows put longitude before latitude, as GeoJSON
// positions do, so that a table can be checked against the text beside it. ExpectPoints compares
// whole tracks, while tests about faults, skipped positions and looking ahead step through the
// source with Next. LongLine builds lines larger than the limits GeoJsonHandler sets on what it
// holds in memory.
struct Expected {
  double longitude, latitude, altitude;  // altitude in feet or kMissingField
  DayNumberTime time;
};

void ExpectPoints(const std::vector<SourcePoint>& points, const std::vector<Expected>& expected) {
  // A differing count leaves this function at once, so the loop cannot index past the shorter
  // list; the calling test goes on.
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].point.longitude, expected[i].longitude);
    EXPECT_EQ(points[i].point.latitude, expected[i].latitude);
    EXPECT_DOUBLE_EQ(points[i].point.altitude, expected[i].altitude);
    // 1e-9 of a day is about 0.09 ms, which allows for rounding in the day number but not for a
    // wrong second.
    EXPECT_NEAR(points[i].point.time, expected[i].time, 1e-9);
  }
}

TEST(GeoJsonSource, AFeaturesLineAndTimesReadTheSameWhateverTheOrderOfItsMembers) {
  const std::string geometry =
      R"({"type": "LineString", "coordinates": [[8.5, 47.25, 100], [8.75, 47.5]]})";
  const std::string sortedGeometry =
      R"({"coordinates": [[8.5, 47.25, 100], [8.75, 47.5]], "type": "LineString"})";
  const std::string properties =
      R"({"name": "x", "coordTimes": ["2024-05-01T10:00:00Z", "2024-05-01T12:00:01+02:00"]})";
  // When the geometry comes before the properties, the positions are read before their times are
  // known; when the coordinates come before the type, it is not even known yet that they form a
  // line. All four layouts must still give the same two points.
  const std::string layouts[] = {
      R"({"type": "Feature", "properties": )" + properties + R"(, "geometry": )" + geometry + "}",
      R"({"type": "Feature", "geometry": )" + geometry + R"(, "properties": )" + properties + "}",
      R"({"geometry": )" + sortedGeometry + R"(, "properties": )" + properties +
          R"(, "type": "Feature"})",
      R"({"properties": )" + properties + R"(, "geometry": )" + sortedGeometry +
          R"(, "type": "Feature"})",
  };
  for (const std::string& text : layouts) {
    SCOPED_TRACE(text);
    TempFile file(text, ".geojson");
    GeoJsonSource source(file.Path());
    // The second time, 12:00:01+02:00, is 10:00:01 UTC, and the second position has no third
    // number, so its altitude is missing.
    ExpectPoints(PointsOf(ReadAll(source)),
                 {{8.5, 47.25, 100 / 0.3048, Moment(2024, 5, 1, 10, 0, 0)},
                  {8.75, 47.5, kMissingField, Moment(2024, 5, 1, 10, 0, 1)}});
    EXPECT_TRUE(source.HasTimes());
    EXPECT_EQ(source.SkippedPoints(), 0);
  }
}

TEST(GeoJsonSource, ACollectionGivesItsLinesInFileOrderAndPassesOverOtherGeometries) {
  TempFile file(R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [1, 1]}},
    {"type": "Feature", "properties": {"times": [["2024-05-01T10:00:00Z", "2024-05-01T10:00:01Z"],
                                                 ["2024-05-01T10:00:02Z"]]},
     "geometry": {"type": "MultiLineString", "coordinates": [[[1, 2], [3, 4]], [[5, 6, -10]]]}},
    {"geometry": {"coordinates": [[[0, 0], [1, 0], [1, 1], [0, 0]]], "type": "Polygon"},
     "properties": null, "type": "Feature"},
    {"type": "Feature", "properties": {"coordTimes": ["2024-05-01T10:00:03Z", "bad", null, 7]},
     "geometry": {"type": "GeometryCollection", "geometries": [
       {"type": "LineString", "coordinates": [[7, 8], [9, 10]]},
       {"type": "Point", "coordinates": [0, 0]},
       {"type": "LineString", "coordinates": [[11, 12]]}]}},
    {"type": "Feature", "geometry": null, "properties": {"times": ["2024-05-01T11:00:00Z"]}},
    {"type": "LineString", "coordinates": [[13, 14]]}
  ]})",
                ".geojson");
  GeoJsonSource source(file.Path());
  // The nested times follow the parts of the MultiLineString: two for its first line, one for its
  // second. In the GeometryCollection the first time goes to 7,8, while "bad" leaves 9,10 without
  // a time instead of stopping the reading. The Point and the Polygon give nothing, and neither
  // does the null geometry, whose time is not carried over to 13,14.
  ExpectPoints(PointsOf(ReadAll(source)), {{1, 2, kMissingField, Moment(2024, 5, 1, 10, 0, 0)},
                                           {3, 4, kMissingField, Moment(2024, 5, 1, 10, 0, 1)},
                                           {5, 6, -10 / 0.3048, Moment(2024, 5, 1, 10, 0, 2)},
                                           {7, 8, kMissingField, Moment(2024, 5, 1, 10, 0, 3)},
                                           {9, 10, kMissingField, kMissingField},
                                           {11, 12, kMissingField, kMissingField},
                                           {13, 14, kMissingField, kMissingField}});
  // Four of the seven points have a time, which is not enough: one point without a time makes this
  // false.
  EXPECT_FALSE(source.HasTimes());
}

TEST(GeoJsonSource, ABareGeometryIsReadToo) {
  // A byte order mark and a blank come before the opening brace, and no Feature surrounds the
  // geometry.
  TempFile file(
      "\xEF\xBB\xBF"
      R"( {"type": "LineString", "coordinates": [[1, 2, 3], [4, 5, 6]]})",
      ".geojson");
  GeoJsonSource source(file.Path());
  ExpectPoints(PointsOf(ReadAll(source)),
               {{1, 2, 3 / 0.3048, kMissingField}, {4, 5, 6 / 0.3048, kMissingField}});
}

TEST(GeoJsonSource, PositionsOutOfRangeAreRecordsWithoutAPointAndCounted) {
  TempFile file(R"({"type": "LineString", "coordinates":
      [[1, 2], [181, 0], [0, -90.5], [1], ["1", "2"], [null, 2], [3, 4]]})",
                ".geojson");
  GeoJsonSource source(file.Path());
  SourcePoint point;
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  // Looks past the five unusable positions to [3, 4]. Numbers written as strings, a null and a
  // position with a single number are unusable just as those out of range are.
  const std::optional<TrackPoint> ahead = source.PointAhead();
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->longitude, 3);
  // The loop below stops at the first record of another kind, which is the point [3, 4]; that is
  // why `point` holds it afterwards.
  int without = 0;
  while (source.Next(point) == SourceRead::NoPoint) ++without;
  EXPECT_EQ(point.point.longitude, 3);
  EXPECT_EQ(without, 5);
  EXPECT_EQ(source.SkippedPoints(), 5);
  EXPECT_EQ(source.Next(point), SourceRead::End);
}

TEST(GeoJsonSource, AMalformedFileFailsWithItsLineAndColumnAfterThePointsBeforeIt) {
  struct Case {
    const char* text;
    size_t pointsBefore;
    const char* where;
  };
  const Case cases[] = {
      {"{\"type\": \"LineString\", \"coordinates\": [[1, 2],\n  [3, 4],\n  [5 6]]}", 2, ":3:6: "},
      {"{\"type\": \"LineString\",\r\n \"coordinates\": [[1, 2], [3, 4]]", 2, ":2:33: "},
      {"{\"type\": \"LineString\", \"coordinates\": [[1, 2]]}\n{}", 1, ":2:1: "},
      {"{\"a\": tru}", 0, ":1:10: "},
      {"", 0, ":1:1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".geojson");
    GeoJsonSource source(file.Path());
    SourcePoint point;
    for (size_t i = 0; i < c.pointsBefore; ++i) ASSERT_EQ(source.Next(point), SourceRead::Point);
    // A fault still to come is not the end, so a caller that reads until AtEnd will meet it.
    EXPECT_FALSE(source.AtEnd());
    try {
      source.Next(point);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
      // Only the path and the place are compared, since the wording after them is free to change.
      EXPECT_EQ(error.Message().substr(0, file.Path().size() + std::string(c.where).size()),
                file.Path() + c.where)
          << error.Message();
    }
    EXPECT_TRUE(source.AtEnd());
    EXPECT_EQ(source.Next(point), SourceRead::End);
  }
}

// A file of one LineString of `count` positions, written before its type when `typeLast`.
std::string LongLine(size_t count, bool typeLast) {
  // With the type last, the reader meets every position before it knows what geometry they belong
  // to.
  std::string text =
      typeLast ? R"({"coordinates": [)" : R"({"type": "LineString", "coordinates": [)";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    // The longitude repeats from 0 to 179 and so stays in range, and a test can tell from it
    // whether point i came in its turn: position 185 is [5,1].
    text += "[" + std::to_string(i % 180) + ",1]";
  }
  return text + (typeLast ? R"(], "type": "LineString"})" : "]}");
}

TEST(GeoJsonSource, ALineLongerThanIsHeldInMemoryBeforeItsTypeAndTimesIsReadInFull) {
  // Positions and times beyond what is held in memory go to a temporary file and come back.
  const size_t count = 2 * GeoJsonHandler::kHeldTimesInMemory + 5;
  std::string text = R"({"geometry": )" + LongLine(count, true) + R"(, "properties": {"times": [)";
  // Every seventh time is null, starting with index 3 (3, 10, 17 and so on), so a time that slips
  // to a neighbouring point is noticed.
  for (size_t i = 0; i < count; ++i)
    text += std::string(i > 0 ? "," : "") + (i % 7 == 3 ? "null" : "\"2024-05-01T10:00:00Z\"");
  text += R"(]}, "type": "Feature"})";
  TempFile file(text, ".geojson");
  GeoJsonSource source(file.Path());
  SourcePoint point;
  size_t points = 0;
  // A record without a point would end this loop early, and the count after it would show that.
  while (source.Next(point) == SourceRead::Point) {
    ASSERT_EQ(point.point.longitude, static_cast<double>(points % 180)) << points;
    ASSERT_EQ(point.point.time == kMissingField, points % 7 == 3) << points;
    ++points;
  }
  EXPECT_EQ(points, count);
}

TEST(GeoJsonSource, ALongLineWhoseTypeComesFirstStreamsAndTheSourceClosesHalfWay) {
  TempFile file(LongLine(2 * GeoJsonHandler::kHeldPointsInMemory + 1, false), ".geojson");
  {
    GeoJsonSource source(file.Path());
    SourcePoint point;
    // One point is taken and the source is then left with most of the line unread; its destructor
    // has to end the parse without hanging.
    EXPECT_EQ(source.Next(point), SourceRead::Point);
    // Destroyed unclosed while the parse waits for room to hand over more points.
  }
  // The same file is opened again and must give every point, unaffected by the reading that was
  // broken off.
  GeoJsonSource source(file.Path());
  SourcePoint point;
  size_t points = 0;
  while (source.Next(point) == SourceRead::Point) ++points;
  EXPECT_EQ(points, 2 * GeoJsonHandler::kHeldPointsInMemory + 1);
  // Closing is allowed after the end has been reached.
  source.Close();
}

// The points a source gives up to its end or its fault, and the fault.
struct ReadOut {
  std::vector<SourcePoint> points;
  std::string fault;
};

ReadOut ReadToFault(PointSource& source) {
  ReadOut out;
  SourcePoint point;
  try {
    for (SourceRead kind; (kind = source.Next(point)) != SourceRead::End;)
      if (kind == SourceRead::Point) out.points.push_back(point);
  } catch (const Exception& fault) {
    out.fault = fault.Message();
  }
  return out;
}

TEST(GeoJsonSource, LongStringsAreReadPastAndHostileTextsRefusedWhereTheyGoWrong) {
  // A string longer than the parser is handed is passed over, checked as it would check it; a
  // number too long or nesting too deep is refused. The line and column are the file's.
  // The cut falls in turn before and inside each escape and UTF-8 sequence.
  const std::string tricky =
      "\xC3\xA9\xE2\x82\xAC"
      R"(\u00e9\uD83D\uDE00\n\\\")";
  const auto longText = [&](size_t shift) {
    return std::string(JsonBounds::kKeptStringBytes - shift, 'a') + tricky +
           std::string(3 * JsonBounds::kKeptStringBytes, 'b');
  };
  const std::string line = R"("geometry": {"type": "LineString", "coordinates": [[1, 2], [3, 4]]})";
  const std::string before = "{\"type\": \"Feature\",\n \"properties\": {\"name\": \"";
  // The column of the byte after the name's first kKeptStringBytes + 9.
  const size_t column = 26 + JsonBounds::kKeptStringBytes + 9;
  struct Case {
    std::string text;
    std::string fault;  // after the path; empty: the line is read
  };
  std::vector<Case> cases = {
      {before + std::string(JsonBounds::kKeptStringBytes + 9, 'a') + "\x01\"}, " + line + "}",
       ":2:" + std::to_string(column) + ": a string with a control character that is not escaped"},
      {before + std::string(JsonBounds::kKeptStringBytes + 9, 'a') + "\xC3(\"}, " + line + "}",
       ":2:" + std::to_string(column + 1) + ": a string that is not UTF-8"},
      {before + std::string(JsonBounds::kKeptStringBytes + 9, 'a') + "\\x\"}, " + line + "}",
       ":2:" + std::to_string(column + 1) +
           ": a string with a character after a backslash that escapes nothing"},
      {"{\"type\": \"LineString\", \"coordinates\": [[1, 2], [3, 4" +
           std::string(JsonBounds::kLongestNumber, '0') + "]]}",
       ":1:" + std::to_string(52 + JsonBounds::kLongestNumber) + ": a number longer than " +
           std::to_string(JsonBounds::kLongestNumber) + " characters"},
      {"{\"a\": " + std::string(GeoJsonHandler::kDeepestNesting - 1, '[') +
           std::string(GeoJsonHandler::kDeepestNesting - 1, ']') + ", " + line + "}",
       ""},
      {"{\"a\": " + std::string(1000000, '[') + "]}",
       ":1:" + std::to_string(6 + GeoJsonHandler::kDeepestNesting) +
           ": objects and arrays nested deeper than " +
           std::to_string(GeoJsonHandler::kDeepestNesting)},
  };
  for (size_t shift = 0; shift <= tricky.size(); ++shift)
    cases.push_back({before + longText(shift) + "\"},\n " + line + "}", ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault.empty() ? c.text.substr(0, 60) : c.fault);
    TempFile file(c.text, ".geojson");
    GeoJsonSource source(file.Path());
    const ReadOut out = ReadToFault(source);
    if (c.fault.empty()) {
      EXPECT_EQ(out.fault, "");
      ExpectPoints(out.points,
                   {{1, 2, kMissingField, kMissingField}, {3, 4, kMissingField, kMissingField}});
    } else {
      EXPECT_EQ(out.fault, file.Path() + c.fault);
    }
  }
}

TEST(GeoJsonSource, AFileWithNothingToReplaySaysWhatItHeld) {
  const std::string point = R"({"type": "Feature", "properties": {},
      "geometry": {"type": "Point", "coordinates": [8, 47]}})";
  struct Case {
    std::string text;
    const char* found;
  };
  const Case cases[] = {
      {R"({"type": "FeatureCollection", "features": [)" + point + "," + point + "," + point +
           R"(, {"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[0, 0],
           [1, 0], [0, 1], [0, 0]]]}}]})",
       "3 Points, 1 Polygon"},
      {R"({"type": "FeatureCollection", "features": []})", "an empty FeatureCollection"},
      {R"({"type": "Feature", "geometry": null, "properties": {"name": "x"}})",
       "1 Feature without a geometry"},
      {"{}", "no geometry"},
      {R"({"type": "LineString", "coordinates": [[181, 1], [1, 91], [1, "2"]]})",
       "3 positions out of range or not numbers"},
      {R"({"type": "MultiLineString", "coordinates": [[[1, 1e300]], []]})",
       "1 position out of range or not numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".geojson");
    GeoJsonSource source(file.Path());
    const ReadOut out = ReadToFault(source);
    EXPECT_TRUE(out.points.empty());
    EXPECT_EQ(out.fault, file.Path() + ": no line to replay; " + c.found);
  }
}

TEST(GeoJsonSource, AFileThatCannotBeOpenedIsAnInOutError) {
  // As with the other sources, opening happens in the constructor.
  EXPECT_THROW(GeoJsonSource("no such track.geojson"), EInOutError);
}

}  // namespace
