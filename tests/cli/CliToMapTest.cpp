// trailcast-cli --to-map against the running stand-in moving map: the whole replay, for real.
#include <gtest/gtest.h>

#include "maplink/AqmapiLibrary.h"
#include "tests/cli/CliProcess.h"
#include "tests/standin/StandinMapProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFiles.h"

namespace {

TEST(TrailcastCliToMap, MapLogsRestartEverySentenceAndStop) {
  TempDir dir;
  const std::string log = dir.File("map.log");
  // The map must be running before the command line looks for it, hence the wait below.
  StandinMapProcess map({"--log", log});
  AqmapiLibrary api;
  ASSERT_TRUE(map.WaitUntilAnswering(api, 10000));

  CliResult r = RunCli({"--to-map", "--delay", "0", "--now", "2026-12-14 12:00:00",
                        SourcePath("tests/cli/fixtures/edge.plt")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "File finished\n");
  // The sentences go to the map, so standard output stays empty.
  EXPECT_EQ(r.out, "");
  // The log is read only after the map has closed.
  ASSERT_TRUE(map.Close(10000).has_value());

  // A STOP comes before START, then the same bytes the plain output test expects, then the closing
  // STOP.
  EXPECT_EQ(
      ReadFileBytes(log),
      "STOP\nSTART\n" + ReadFileBytes(SourcePath("tests/cli/fixtures/edge.expected")) + "STOP\n");
}

TEST(TrailcastCliToMap, RefusesWhenNoMapAnswers) {
  CliResult r = RunCli({"--to-map", SourcePath("tests/cli/fixtures/edge.plt")});
  // Exit code 2 tells a missing map from the 1 that a bad command line gives.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "Aquilmap must be running\n");
}

}  // namespace
