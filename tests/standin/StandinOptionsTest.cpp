/*
 * Runs tables of command lines through ParseStandinOptions, one table for lines it accepts and one
 * for lines it refuses. The result carries both the options and an error text, and an empty error
 * means success. The error texts are compared in full, so a change of wording in the parser has to
 * be made here as well.
 */
#include "standin/StandinOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The brackets keep empty arguments visible in a failure trace: {"--log", ""} reads [--log][].
std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += "[" + a + "]";
  return text;
}

TEST(StandinOptions, CommandLinesThatRead) {
  struct Case {
    std::vector<std::string> arguments;
    std::string logPath;
    std::string timesPath;
    uint32_t replyDelayMs;
  };
  // Options left out keep their defaults, an empty path or a delay of 0. The order of options does
  // not matter, and when one is repeated the last value wins, as with t1 and t2.
  const Case cases[] = {
      {{}, "", "", 0},
      {{"--log", "C:\\temp\\map events.log"}, "C:\\temp\\map events.log", "", 0},
      {{"--reply-delay", "250"}, "", "", 250},
      {{"--reply-delay", "0", "--log", "a.log"}, "a.log", "", 0},
      {{"--log", "a.log", "--log", "b.log"}, "b.log", "", 0},
      {{"--times", "t.txt"}, "", "t.txt", 0},
      {{"--log", "a.log", "--times", "t1", "--reply-delay", "5", "--times", "t2"},
       "a.log",
       "t2",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    StandinOptionsResult result = ParseStandinOptions(c.arguments);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.options.logPath, c.logPath);
    EXPECT_EQ(result.options.timesPath, c.timesPath);
    EXPECT_EQ(result.options.replyDelayMs, c.replyDelayMs);
  }
}

TEST(StandinOptions, CommandLinesThatDoNot) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // A missing value and an empty one get different messages for the file options, whereas an empty
  // delay is reported as not a number. Names must match in full: --time is not taken as short for
  // --times. The largest 32-bit value, 4294967295, is refused although it would fit a uint32_t;
  // 4294967296 is the first that would not.
  const Case cases[] = {
      {{"--verbose"}, "unknown option '--verbose'"},
      {{"map.log"}, "unknown option 'map.log'"},
      {{"--log"}, "--log needs a value"},
      {{"--log", ""}, "--log needs a file name"},
      {{"--times"}, "--times needs a value"},
      {{"--times", ""}, "--times needs a file name"},
      {{"--log", "a.log", "--times"}, "--times needs a value"},
      {{"--time", "t.txt"}, "unknown option '--time'"},
      {{"--reply-delay"}, "--reply-delay needs a value"},
      {{"--reply-delay", "x"}, "--reply-delay needs a number of milliseconds, not 'x'"},
      {{"--reply-delay", ""}, "--reply-delay needs a number of milliseconds, not ''"},
      {{"--reply-delay", "-1"}, "--reply-delay needs a number of milliseconds, not '-1'"},
      {{"--reply-delay", "12ms"}, "--reply-delay needs a number of milliseconds, not '12ms'"},
      {{"--reply-delay", "4294967295"},
       "--reply-delay needs a number of milliseconds, not '4294967295'"},
      {{"--reply-delay", "4294967296"},
       "--reply-delay needs a number of milliseconds, not '4294967296'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    EXPECT_EQ(ParseStandinOptions(c.arguments).error, c.error);
  }
}

}  // namespace
