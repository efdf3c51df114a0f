#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cli/CliProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFiles.h"

namespace {

using Arguments = std::vector<std::string>;

// The arguments after a fixed --now.
Arguments AtNow(Arguments arguments) {
  arguments.insert(arguments.begin(), {"--now", "2026-12-14 12:00:00"});
  return arguments;
}

// Whole tracks against sentences worked out independently: line ends, Ctrl-Z, blanks and units
// in fields, every time-stamp form, the equator and the date line, the poles, broken numbers.
TEST(TrailcastCli, WritesEverySentenceByteForByte) {
  for (const char* name : {"edge", "line-ends"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string("tests/cli/fixtures/") + name;
    CliResult r = RunCli(AtNow({SourcePath(base + ".plt")}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ReadFileBytes(SourcePath(base + ".expected")));
    EXPECT_EQ(r.err, "");
  }
}

TEST(TrailcastCli, ErrorsEndItWithTheSystemsMessage) {
  TempDir dir;
  const std::string track = dir.File("broken.plt");
  WriteFileBytes(track,
                 "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"
                 "1,2,0,3,46000.5\r\n"
                 "1.001,2,0,3,46000.50001\r\n"
                 "1.002,2,0,3,0,140126,12:30:00\r\n");
  struct Case {
    Arguments arguments;
    std::string err;
    int sentences;  // written before the error, and kept
  };
  const Case cases[] = {
      {{dir.File("missing.plt")}, dir.File("missing.plt") + ": File not found\n", 0},
      {{dir.File("no-such-folder/x.plt")},
       dir.File("no-such-folder/x.plt") + ": Invalid filename\n",
       0},
      {{track}, "':3' is not a valid integer value\n", 2},
      {{"--delay", "1x", track},
       "--delay: '1x' is not a valid integer value\n"
       "usage: trailcast-cli [OPTIONS] TRACKFILE (trailcast-cli --help lists them)\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    CliResult r = RunCli(AtNow(c.arguments));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.sentences) << r.out;
  }
}

// Points whose standard sentences would be longer than NMEA allows are left out of that form and
// counted once at the end, with --quiet too: they are data lost. The map's form sends them.
TEST(TrailcastCli, SaysHowManyPointsTheStandardFormLeftOut) {
  TempDir dir;
  const std::string track = dir.File("wild.plt");
  WriteFileBytes(track,
                 "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"
                 "48.1,11.5,0,1000,46000.5\r\n"
                 "48.2,11.5,0,1e300,46000.50001\r\n"
                 "48.3,11.5,0,-1e300,46000.50002\r\n"
                 "48.4,11.5,0,1000,46000.50003\r\n");
  struct Case {
    Arguments arguments;
    std::string err;
    int sentences;
  };
  const std::string two =
      "2 track points were not sent in the standard form: their sentences would be longer than "
      "the 82 characters NMEA 0183 allows\n";
  const Case cases[] = {
      {{"--sentences", "standard", track}, two, 4},
      {{"--sentences", "standard", "--quiet", track}, two, 4},
      {{"--sentences", "standard", "--loop", "2", track}, "4" + two.substr(1), 8},
      {{track}, "", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    CliResult r = RunCli(AtNow(c.arguments));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.sentences) << r.out;
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
      EXPECT_LE(end - at, c.err.empty() ? 200u : 83u) << r.out.substr(at, end - at);
    }
  }
}

// CSV, GPX and KML files with nothing to replay, or refused at a row, say so in their own words,
// end with status 1 and send nothing: a regular file is read through before the replay.
TEST(TrailcastCli, SaysWhatAFileOfPointsHoldsWhenItIsRefused) {
  TempDir dir;
  const std::string gpxStart =
      "<?xml version='1.0'?>\n<gpx version='1.1' xmlns='http://www.topografix.com/GPX/1/1'>\n";
  const std::string kml =
      "<?xml version='1.0'?>\n<kml xmlns='http://www.opengis.net/kml/2.2'><Placemark>"
      "<TimeSpan><begin>2024-05-01T08:00:00Z</begin><end>2024-05-01T08:01:00Z</end></TimeSpan>"
      "<LineString><coordinates>1,2 1,200 1,2.01</coordinates></LineString></Placemark></kml>\n";
  struct Case {
    const char* name;
    std::string text;
    Arguments options;
    int status;
    std::string err;  // a refusal's, after the file's name and its place
    int sentences;    // in the moving map's form, which leaves out the first point
  };
  const Case cases[] = {
      {"waypoints.gpx",
       gpxStart + "<wpt lat='1' lon='2'/><wpt lat='1' lon='3'/></gpx>\n",
       {},
       1,
       ": no track, route or point; 2 waypoints\n",
       0},
      {"cut.gpx",
       gpxStart + "<trk><trkseg><trkpt lat='1' lon='2'><time>2024-05-01T08:00:00Z</time>"
                  "</trkpt>\n<trkpt lat='1",
       {},
       1,
       "the file ends before its <gpx> element does: it is cut short\n",
       0},
      {"nowhere.csv", "lat,lon\n91,1\n,\n", {}, 1, ": no point in 2 rows: 2 had no position\n", 0},
      {"late.csv",
       "lat,lon,time\n1,2,2024-05-01T08:00:00Z\n1,2,later\n",
       {},
       1,
       ":3:5: not an ISO 8601 time: \"later\"\n",
       0},
      {"late.csv",
       "lat,lon,time\n1,2,2024-05-01T08:00:00Z\n1,2.01,later\n",
       {"--ground-speed", "10kn"},
       0,
       "",
       2},
      {"spanned.kml",
       kml,
       {},
       0,
       "1 record of the file was left out: a position out of range or a field that is no number\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + testing::PrintToString(c.options));
    const std::string file = dir.File(c.name);
    WriteFileBytes(file, c.text);
    Arguments arguments = c.options;
    arguments.push_back(file);
    CliResult r = RunCli(AtNow(arguments));
    EXPECT_EQ(r.exitCode, c.status);
    if (c.status == 0) {
      EXPECT_EQ(r.err, c.err);
    } else {
      EXPECT_EQ(r.err.substr(0, file.size() + 1), file + ":") << r.err;
      EXPECT_TRUE(r.err.size() >= c.err.size() &&
                  r.err.compare(r.err.size() - c.err.size(), c.err.size(), c.err) == 0)
          << r.err;
    }
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.sentences) << r.out;
  }
}

TEST(TrailcastCli, RefusesABadCommandLine) {
  const Arguments cases[] = {
      {}, {"--delay"}, {"--now", "2026-12-14", "x.plt"}, {"--bogus", "x.plt"}, {"a", "b"}};
  for (const Arguments& arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    CliResult r = RunCli(arguments);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("trailcast-cli"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
