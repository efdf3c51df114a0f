#include "maplink/AqmapiLibrary.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/standin/StandinMapProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFiles.h"

namespace {

constexpr DWORD kStartLimitMs = 10000;
// Far above the time-outs used here and below the map's reply delay: a call that waited for
// the map instead of giving up shows as slower than this.
constexpr auto kNoHang = std::chrono::milliseconds(1500);

// How long a call took, in milliseconds, and what it returned.
template <typename Call>
std::pair<int32_t, std::chrono::milliseconds> Timed(Call call) {
  // The steady clock does not jump when the system time is set, so a measured time cannot come out
  // negative or too long.
  auto start = std::chrono::steady_clock::now();
  int32_t result = call();
  return {result, std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)};
}

TEST(AqmapiLibrary, TheMapReceivesAndLogsEveryCallInOrder) {
  TempDir dir;
  const std::string log = dir.File("map-calls.log");
  // This line must still head the log at the end, which shows that the map does not truncate the
  // file.
  WriteFileBytes(log, "an earlier run\n");  // the map appends
  StandinMapProcess map({"--log", log});
  ASSERT_TRUE(map.Started());
  AqmapiLibrary api;
  ASSERT_EQ(api.APIsetTimeout(200), 0);
  // Until the map answers, a call could time out for no other reason than a slow start.
  ASSERT_TRUE(map.WaitUntilAnswering(api, kStartLimitMs));

  const std::vector<std::string> sentences = {
      "$GPRMC,000000,A,4807.0380,N,1131.0000,E,12.3457,84.4,000000,,*11",
      "$GPGGA,000000,4807.0380,N,1131.0000,E,1,0,0,-242.4,,,,,*6D",
      "$GPRMC,000000,A,3352.1280,S,12215.0000,W,0.0000,360.0,000000,,*2F",  // wrong checksum
      "$GPGGA,000000,3352.1280,S,12215.0000,W,1,0,0,0.0,,,,,*7B",
  };
  // Finding the map leaves no line in the log, so the expected text begins with STOP.
  EXPECT_EQ(api.FindAqm(), 0);
  EXPECT_EQ(api.StopMM(), 0);
  EXPECT_EQ(api.StartMMapi(), 0);
  for (const std::string& sentence : sentences) {
    SCOPED_TRACE(sentence);
    EXPECT_EQ(api.SendMMstring(sentence.c_str()), 0);
  }
  EXPECT_EQ(api.StopMM(), 0);

  std::string expected = "an earlier run\nSTOP\nSTART\n";
  for (const std::string& sentence : sentences) expected += sentence + "\n";
  expected += "STOP\n";
  // Each line is in the file once its call has been answered, and readable while the map runs.
  EXPECT_EQ(ReadFileBytes(log), expected);

  EXPECT_EQ(map.Close(kStartLimitMs), 0);
  // Closing the map adds nothing to the log.
  EXPECT_EQ(ReadFileBytes(log), expected);

  // With the map gone every call gives up rather than waiting.
  auto [found, foundTime] = Timed([&] { return api.FindAqm(); });
  EXPECT_NE(found, 0);
  EXPECT_LT(foundTime, kNoHang);
  auto [sent, sentTime] = Timed([&] { return api.SendMMstring(sentences[0].c_str()); });
  EXPECT_NE(sent, 0);
  EXPECT_LT(sentTime, kNoHang);
  EXPECT_NE(api.StopMM(), 0);
}

TEST(AqmapiLibrary, WithoutAMapEveryCallFailsAtOnce) {
  AqmapiLibrary api;
  ASSERT_EQ(api.APIsetTimeout(200), 0);
  ASSERT_EQ(FindWindowA("TrailcastStandinMap", nullptr), nullptr) << "a stand-in map is running";
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing and get the library as
    // an argument.
    int32_t (*call)(AqmapiLibrary&);
  };
  const Case cases[] = {
      {"FindAqm", [](AqmapiLibrary& a) { return a.FindAqm(); }},
      {"StopMM", [](AqmapiLibrary& a) { return a.StopMM(); }},
      {"StartMMapi", [](AqmapiLibrary& a) { return a.StartMMapi(); }},
      {"SendMMstring", [](AqmapiLibrary& a) { return a.SendMMstring("$GPVTG,x*06"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [result, elapsed] = Timed([&] { return c.call(api); });
    EXPECT_NE(result, 0);
    EXPECT_LT(elapsed, kNoHang);
  }
}

TEST(AqmapiLibrary, AMapThatAnswersTooSlowlyIsGivenUpAfterTheTimeout) {
  TempDir dir;
  // The delay of 2500 ms lies above the 1500 ms limit and the time-out of 100 ms far below it, so
  // a call that waited for the reply cannot pass for one that gave up.
  StandinMapProcess map({"--reply-delay", "2500", "--log", dir.File("slow-map.log")});
  ASSERT_TRUE(map.Started());
  // Waits only for the window, because an answer from this map would take longer than the time-out
  // allows.
  ASSERT_TRUE(map.WaitForWindow(kStartLimitMs));
  AqmapiLibrary api;
  ASSERT_EQ(api.APIsetTimeout(100), 0);

  auto [found, foundTime] = Timed([&] { return api.FindAqm(); });
  EXPECT_NE(found, 0);
  EXPECT_LT(foundTime, kNoHang);
  auto [sent, sentTime] = Timed([&] { return api.SendMMstring("$GPVTG,x*06"); });
  EXPECT_NE(sent, 0);
  EXPECT_LT(sentTime, kNoHang);

  ASSERT_EQ(api.APIsetTimeout(200), 0);
  EXPECT_EQ(map.Close(kStartLimitMs), 0);
}

// Refusing a value must not spoil the object: a valid time-out is still accepted afterwards.
TEST(AqmapiLibrary, ATimeoutBelowOneMillisecondIsRefused) {
  AqmapiLibrary api;
  for (int32_t timeout : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(timeout);
    EXPECT_NE(api.APIsetTimeout(timeout), 0);
  }
  EXPECT_EQ(api.APIsetTimeout(200), 0);
}

}  // namespace
