// GPX read as a source of points: tracks of both versions, segments and a picked track, routes
// when there is no track point or one is asked for, extensions and waypoints passed over,
// unusable points skipped and counted, and faults with their place, after the points before them.
#include "formats/GpxSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/formats/ExpectedPoints.h"
#include "tests/formats/ReadAll.h"
#include "tests/formats/UnderWine.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFiles.h"

namespace {

// Reads fixture files and short documents through GpxSource and compares the points, the number
// skipped and the fault. Gpx puts a body between a fixed opening and the closing tag, while
// Fixture names a file of the source tree. The ReadAll used here returns a ReadOut, which holds
// the fault as text beside the points read before it, so most tests compare a string instead of
// catching an exception. Tests about the state between two points call Next themselves.
std::string Fixture(const std::string& name) {
  return SourcePath("tests/formats/fixtures/" + name);
}

// Two lines that open a GPX 1.1 document.
const std::string kGpxStart =
    "<?xml version=\"1.0\"?>\n"
    "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

std::string Gpx(const std::string& body) { return kGpxStart + body + "</gpx>\n"; }

// In tracks-1.1.gpx the first three points are track 1 and the fourth is track 2. The fourth has a
// height below zero, -12 m or about -39.4 ft, and a time with half a second, both of which must
// survive.
std::vector<TrackPoint> AllFour() {
  std::vector<TrackPoint> points = AlpineThree();
  points.push_back(Expected(-33.5, -70.25, -12, MayFirst2024(8, 0, 30.5)));
  return points;
}

TEST(GpxSource, ReadsEverySegmentOfEveryTrackInFileOrderInBothVersions) {
  for (const char* name : {"tracks-1.0.gpx", "tracks-1.1.gpx"}) {
    SCOPED_TRACE(name);
    GpxSource source(Fixture(name));
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.fault, "");
    EXPECT_EQ(out.skipped, 0);
    ExpectPoints(out.points, AllFour());
    // True here because every one of the four points has a time; a single one without would make
    // it false.
    EXPECT_TRUE(source.HasTimes());
    EXPECT_TRUE(source.AtEnd());
  }
}

TEST(GpxSource, ReadsTheFilesGpsBabelWrites) {
  for (const char* name : {"track-1.0.gpx", "track-1.1.gpx"}) {
    SCOPED_TRACE(name);
    // These files are looked for beside the test program, not in the source tree as the fixtures
    // are.
    GpxSource source(BesideThisProgram(std::string("gpsbabel-fixtures/") + name));
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.fault, "");
    ExpectPoints(out.points, AlpineThree());
  }
}

// Files in the single-byte encodings that tools declare: ExpertGPS's ISO-8859-1 with CR LF, a
// Windows tool's windows-1252. The points as in any other file, the names in UTF-8.
TEST(GpxSource, ReadsFilesInTheSingleByteEncodingsToolsWrite) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
  } cases[] = {
      {"latin1-expertgps.gpx",
       {"Innsbruck - H\u00F6tting", "Caf\u00E9 M\u00FCller", "H\u00F6tting \u00DCberschreitung",
        "Anfang \u00C4\u00D6\u00DC \u00E4\u00F6\u00FC \u00DF", "Br\u00FCcke", "Gipfel \u00A9"}},
      {"windows-1252.gpx",
       {"\u201CH\u00F6tting\u201D \u2013 5 \u20AC Maut",
        "\u0160\u00E1rka\u2019s \u017Di\u017Ekov\u2026", "\u0152uvre \u2030 \u2122"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GpxSource source(Fixture(c.name));
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.fault, "");
    ExpectPoints(out.points, AlpineThree());

    std::vector<std::string> names;
    XmlReader reader(Fixture(c.name));
    for (XmlNode node; (node = reader.Next()) != XmlNode::End;) {
      if (node == XmlNode::StartElement && reader.LocalName() == "name") {
        ASSERT_EQ(reader.Next(), XmlNode::Text);
        names.emplace_back(reader.Text());
      }
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST(GpxSource, PicksATrackOrARouteByItsNumber) {
  const std::vector<TrackPoint> all = AllFour();
  const std::string tracks = Fixture("tracks-1.1.gpx"), routes = Fixture("routes-only.gpx");
  const std::string routesFirst = Fixture("routes-before-track.gpx");
  // A pick holds a track number, then a route number, both counted from 1; 0 means that none of
  // that kind is asked for. So {0, 1} reads the first route even though the file has track points.
  // An empty track still has its number: asking for it gives "has no point", not "no track 1".
  struct Case {
    std::string path;
    GpxPick pick;
    std::vector<TrackPoint> points;
    std::string fault;  // after the file's name
  } cases[] = {
      {tracks, {1, 0}, {all[0], all[1], all[2]}, ""},
      {tracks, {2, 0}, {all[3]}, ""},
      {tracks, {3, 0}, {}, ": no track 3 (the file has 2)"},
      {tracks, {0, 1}, {Expected(5, 6, kMissingField, kMissingField)}, ""},
      {routes, {0, 2}, {Expected(11, 21, kMissingField, MayFirst2024(8, 0, 0))}, ""},
      {routes, {1, 0}, {}, ": no track 1 (the file has 0)"},
      {routes, {0, 3}, {}, ": no route 3 (the file has 2)"},
      {routesFirst, {1, 0}, {}, ": track 1 has no point"},
      {routesFirst,
       {0, 1},
       {Expected(10, 20, kMissingField, kMissingField),
        Expected(10.5, 20.5, kMissingField, kMissingField)},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " track " + std::to_string(c.pick.track) + " route " +
                 std::to_string(c.pick.route));
    GpxSource source(c.path, c.pick);
    const ReadOut out = ReadAll(source);
    // The fault starts with the path, but an expected empty fault must stay empty, without the
    // path.
    EXPECT_EQ(out.fault, c.fault.empty() ? "" : c.path + c.fault);
    ExpectPoints(out.points, c.points);
  }
}

TEST(GpxSource, ReadsRoutesOnlyWhenTheFileHasNoTrackPointWhereverTheTracksAre) {
  // Without a pick, the routes of a file are read one after the other: the last point of
  // routes-only.gpx belongs to its second route. Route points cannot be given out while a track
  // point may still follow, which is what the second file tries.
  struct Case {
    const char* name;
    std::vector<TrackPoint> points;
  } cases[] = {
      {"routes-only.gpx",
       {Expected(10, 20, 100, kMissingField), Expected(10.5, 20.5, kMissingField, kMissingField),
        Expected(11, 21, kMissingField, MayFirst2024(8, 0, 0))}},
      // The routes and an empty track come first: the later track point still wins.
      {"routes-before-track.gpx", {Expected(47, 11, kMissingField, kMissingField)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GpxSource source(Fixture(c.name));
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.fault, "");
    ExpectPoints(out.points, c.points);
  }
}

TEST(GpxSource, APointWithoutElevationOrTimeHasMissingFieldsAndTheSourceThenHasNoTimes) {
  TempFile file(
      Gpx("<trk><trkseg>\n"
          "<trkpt lat='1' lon='2'><ele>10</ele><time>2024-05-01T08:00:00Z</time></trkpt>\n"
          "<trkpt lat='3' lon='4'><ele>20</ele></trkpt>\n"
          "<trkpt lat='5' lon='6'><ele/><time> </time></trkpt>\n"
          "</trkseg></trk>\n"),
      ".gpx");
  GpxSource source(file.Path());
  SourcePoint point;
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  // HasTimes speaks of the points read so far: true after the first, false from the second on,
  // which has no time.
  EXPECT_TRUE(source.HasTimes());
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_EQ(point.point.time, kMissingField);
  EXPECT_NEAR(point.point.altitude, 20 / 0.3048, 1e-9);
  EXPECT_FALSE(source.HasTimes());
  // An empty <ele/> and a <time> holding only a blank count as missing, so the point stays usable;
  // text that is there but cannot be read, such as "abc", makes a point unusable in the next test.
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_EQ(point.point.altitude, kMissingField);
  EXPECT_EQ(point.point.time, kMissingField);
  EXPECT_FALSE(point.timeFromClock);
  EXPECT_EQ(source.Next(point), SourceRead::End);
}

TEST(GpxSource, SkipsAndCountsPointsThatCannotBeUsedAndLooksAheadPastThem) {
  // Numbers must be plain decimals within range: a decimal comma, a hexadecimal number, two signs,
  // two numbers in one value and 1e999, which is beyond a double, are all refused.
  const char* unusable[] = {
      "lat='90.5' lon='1'",
      "lat='-91' lon='1'",
      "lat='1' lon='180.0001'",
      "lat='1' lon='-181'",
      "lat='nan' lon='1'",
      "lat='1' lon='inf'",
      "lat='' lon='1'",
      "lon='1'",
      "lat='1'",
      "lat='1,5' lon='1'",
      "lat='1e999' lon='1'",
      "lat='0x10' lon='1'",
      "lat='+-5' lon='1'",
      "lat='1 2' lon='1'",
      "lat='1' lon='2'><ele>abc</ele",
      "lat='1' lon='2'><time>yesterday</time",
      "lat='1' lon='2'><time>2024-02-30T00:00:00Z</time",
  };
  // Exactly -90 and 180 are still valid; the limits belong to the range.
  std::string body = "<trk><trkseg>\n<trkpt lat='-90' lon='180'/>\n";
  for (const char* attributes : unusable) {
    // The last three entries close the start tag themselves and leave their child's end tag open,
    // so the text added here completes it: "lat='1' lon='2'><ele>abc</ele" becomes a point with an
    // <ele> inside.
    body += "<trkpt " + std::string(attributes) + "></trkpt>\n";
  }
  // Blanks around a number, a leading plus and an exponent are accepted: these values read as 45.5
  // and -100.
  body += "<trkpt lat=' +45.5 ' lon='\t-1e2\n'/>\n</trkseg></trk>\n";
  TempFile file(Gpx(body), ".gpx");
  GpxSource source(file.Path());
  SourcePoint point;
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_EQ(point.point.latitude, -90);
  EXPECT_EQ(point.point.longitude, 180);
  // Passes over all 17 unusable points to the last one without taking any of them.
  const std::optional<TrackPoint> ahead = source.PointAhead();
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->latitude, 45.5);
  EXPECT_EQ(ahead->longitude, -100);
  EXPECT_EQ(source.SkippedPoints(), 0);  // counted in their turn
  // Reading goes on after the first point, so the unusable ones are counted now and a single point
  // is left.
  const ReadOut out = ReadAll(source);
  EXPECT_EQ(out.fault, "");
  EXPECT_EQ(out.skipped, static_cast<int>(std::size(unusable)));
  EXPECT_EQ(source.SkippedPoints(), static_cast<int64_t>(std::size(unusable)));
  ASSERT_EQ(out.points.size(), 1u);
  EXPECT_EQ(out.points[0].latitude, 45.5);
}

TEST(GpxSource, AMalformedFileFailsWithItsPlaceAfterThePointsBeforeIt) {
  const std::string two = "<trk><trkseg>\n<trkpt lat='1' lon='2'/>\n<trkpt lat='3' lon='4'/>\n";
  struct Case {
    const char* what;
    std::string text;
    int line;
    bool wineToo = true;  // Wine's XmlLite finds it too
  } cases[] = {
      {"an end tag that does not match", Gpx(two + "</trkpt>\n</trkseg></trk>\n"), 6},
      {"the file ends inside", kGpxStart + two + "</trkseg>", 6},
      {"an attribute without quotes", Gpx(two + "<trkpt lat=5 lon='6'/>\n</trkseg></trk>\n"), 6},
      {"a prefix never declared", Gpx(two + "<x:trkpt lat='5' lon='6'/>\n</trkseg></trk>\n"), 6},
      {"an entity never declared", Gpx(two + "<trkpt lat='5' lon='6'>&x;</trkpt>\n"), 6, false},
      {"a second root", Gpx(two + "</trkseg></trk>\n") + "<gpx/>\n", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The parser there lets this case pass, so no fault could be expected.
    if (!c.wineToo && UnderWine()) continue;
    TempFile file(c.text, ".gpx");
    GpxSource source(file.Path());
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.points.size(), 2u);
    const std::string place = file.Path() + ":" + std::to_string(c.line) + ":";
    // ASSERT, because the rest of the text is cut out by the length of the place.
    ASSERT_EQ(out.fault.substr(0, place.size()), place) << out.fault;
    // a column, then what is wrong
    const std::string rest = out.fault.substr(place.size());
    // Reads the digits up to the next colon; without a number there the result would be 0 and the
    // check would fail.
    EXPECT_GT(std::atoi(rest.c_str()), 0) << out.fault;
    EXPECT_NE(rest.find(": "), std::string::npos) << out.fault;
  }
}

TEST(GpxSource, SaysWhenTheFileHasNoTrackRouteOrPointOrIsNotGpx) {
  // Waypoints do not count as points of a track, nor do an empty track and an empty route. That
  // fault has no line, while a wrong root element is reported with its line. A <gpx> in a foreign
  // namespace is refused like any other root.
  struct Case {
    std::string text;
    std::string fault;  // after the file's name
  } cases[] = {
      {Gpx("<wpt lat='1' lon='2'/><trk><trkseg/></trk><rte/>"), ": no track, route or point"},
      {Gpx(""), ": no track, route or point"},
      {"<?xml version='1.0'?>\n<kml><trk/></kml>", ":2:"},
      {"<gpx xmlns='urn:other'/>", ":1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".gpx");
    GpxSource source(file.Path());
    EXPECT_FALSE(source.AtEnd());  // the fault is left to come
    const ReadOut out = ReadAll(source);
    EXPECT_TRUE(out.points.empty());
    EXPECT_EQ(out.fault.substr(0, file.Path().size() + c.fault.size()), file.Path() + c.fault);
  }
  TempFile notGpx("<kml/>", ".gpx");
  GpxSource source(notGpx.Path());
  EXPECT_NE(ReadAll(source).fault.find("not a GPX file: its root element is <kml>"),
            std::string::npos);
}

TEST(GpxSource, SaysWhatItFoundWhenItHasNothingToReplayOrIsCutShort) {
  const std::string point = "<trkpt lat='1' lon='2'><time>2024-05-01T08:00:00Z</time></trkpt>\n";
  struct Case {
    const char* what;
    std::string text;
    std::string fault;  // after the file's name
    size_t points = 0;
  } cases[] = {
      {"waypoints only", Gpx("<wpt lat='1' lon='2'/>\n<wpt lat='3' lon='4'/>\n"),
       ": no track, route or point; 2 waypoints"},
      {"no position in range",
       Gpx("<trk><trkseg><trkpt lat='91' lon='2'/><trkpt lat='NaN' lon='2'/></trkseg></trk>"),
       ": no point in 2 track points: 2 had no usable position"},
      {"a position and a time",
       Gpx("<rte><rtept lat='1' lon='200'/><rtept lat='1' lon='2'><time>then</time></rtept>"
           "</rte>"),
       ": no point in 2 route points: 1 had no usable position, 1 an elevation or a time that "
       "cannot be read"},
      {"empty", "", ": the file is empty"},
      {"blanks", " \r\n\n", ": the file is empty"},
      {"cut inside an attribute", kGpxStart + "<trk><trkseg>\n" + point + "<trkpt lat='4",
       ":5:", 1},
      {"cut after a point", kGpxStart + "<trk><trkseg>\n" + point + point, ":5:", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".gpx");
    GpxSource source(file.Path());
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.points.size(), c.points);
    if (c.fault.back() == ':') {
      // Where the parser places the end of the input is its own: Wine's XmlLite may place it at
      // the element left open.
      if (!UnderWine()) {
        EXPECT_EQ(out.fault.substr(0, file.Path().size() + c.fault.size()), file.Path() + c.fault);
      }
      EXPECT_NE(out.fault.find("the file ends before its <gpx> element does: it is cut short"),
                std::string::npos)
          << out.fault;
    } else {
      EXPECT_EQ(out.fault, file.Path() + c.fault);
    }
  }
  // A fault inside a file that goes on to its end is no file cut short.
  TempFile secondRoot(Gpx("<trk><trkseg>" + point + "</trkseg></trk>") + "<gpx/>\n", ".gpx");
  GpxSource source(secondRoot.Path());
  const ReadOut out = ReadAll(source);
  EXPECT_EQ(out.fault.find("cut short"), std::string::npos) << out.fault;
}

TEST(GpxSource, AFileThatCannotBeOpenedIsAnInOutError) {
  // The constructor reports this one itself, unlike a wrong root element, which is left until the
  // first reading.
  EXPECT_THROW(GpxSource("no such track.gpx"), EInOutError);
}

// LooksLikeGpx needs the root element itself: a prefixed gpx:gpx counts, while a <gpx> inside a
// comment is passed over, and neither the longer name gpxx nor the bare word without its bracket
// is enough.
TEST(GpxSource, KnowsGpxByItsRootElement) {
  struct Case {
    const char* head;
    bool gpx;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">", true},
      {"\xEF\xBB\xBF<gpx>", true},
      {"<!-- a <gpx> comment --><?pi x?><!DOCTYPE gpx>\n <gpx:gpx xmlns:gpx='x'>", true},
      {"<?xml version=\"1.0\"?><kml>", false},
      {"<gpxx>", false},
      {"gpx", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeGpx(c.head), c.gpx) << c.head;
}

}  // namespace
