#include "tests/support/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(QuoteWindowsArgument, QuotesWhatTheSplittingWouldOtherwiseChange) {
  struct Case {
    std::string argument;
    std::string quoted;
  } cases[] = {
      {"plain", "plain"},
      {"C:\\dir\\file.plt", "C:\\dir\\file.plt"},  // backslashes alone mean nothing
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},            // a backslash before a quote: both escaped
      {"C:\\my dir\\", "\"C:\\my dir\\\\\""},  // a trailing backslash before the closing quote
      {"C:\\my dir\\\\", "\"C:\\my dir\\\\\\\\\""},
      {"a\\\\b c", "\"a\\\\b c\""},  // backslashes inside stay as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(QuoteWindowsArgument(c.argument), c.quoted);
  }
}

TEST(WindowsCommandLine, IsTheProgramAndEachArgumentQuotedApart) {
  EXPECT_EQ(WindowsCommandLine("C:\\Program Files\\t.exe", {"--now", "2026-12-14 12:00:00", ""}),
            "\"C:\\Program Files\\t.exe\" --now \"2026-12-14 12:00:00\" \"\"");
}

}  // namespace
