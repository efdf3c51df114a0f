#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cli/CliProcess.h"

namespace {

const char kNow[] = "--now \"2026-12-14 12:00:00\" ";

// Whole tracks against sentences worked out independently: line ends, Ctrl-Z, blanks and units
// in fields, every time-stamp form, the equator and the date line, the poles, broken numbers.
TEST(TrailcastCli, WritesEverySentenceByteForByte) {
  for (const char* name : {"edge", "line-ends"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string("tests/cli/fixtures/") + name;
    CliResult r = RunCli(kNow + ("\"" + SourcePath(base + ".plt") + "\""));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ReadFileBytes(SourcePath(base + ".expected")));
    EXPECT_EQ(r.err, "");
  }
}

TEST(TrailcastCli, ErrorsEndItWithTheSystemsMessage) {
  const std::string dir = (std::filesystem::temp_directory_path() / "trailcast-cli-test").string();
  std::filesystem::create_directories(dir);
  const std::string track = dir + "/broken.plt";
  std::ofstream(track, std::ios::binary) << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"
                                            "1,2,0,3,46000.5\r\n"
                                            "1.001,2,0,3,46000.50001\r\n"
                                            "1.002,2,0,3,0,140126,12:30:00\r\n";
  struct Case {
    std::string arguments;
    std::string err;
    int sentences;  // written before the error, and kept
  };
  const Case cases[] = {
      {"\"" + dir + "/missing.plt\"", "File not found\n", 0},
      {"\"" + dir + "/no-such-folder/x.plt\"", "Invalid filename\n", 0},
      {"\"" + track + "\"", "':3' is not a valid integer value\n", 2},
      {"--delay 1x \"" + track + "\"", "'1x' is not a valid integer value\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    CliResult r = RunCli(kNow + c.arguments);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.sentences) << r.out;
  }
  std::filesystem::remove_all(dir);
}

TEST(TrailcastCli, RefusesABadCommandLine) {
  for (const char* arguments : {"", "--delay", "--now 2026-12-14 x.plt", "--bogus x.plt", "a b"}) {
    SCOPED_TRACE(arguments);
    CliResult r = RunCli(arguments);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("trailcast-cli"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
