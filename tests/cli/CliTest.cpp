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
