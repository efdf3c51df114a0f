// The look ahead to the next point: every line still comes once and in its turn.
#include "trackfile/TrackLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFiles.h"

namespace {

std::vector<std::string> Rest(TrackLines& lines) {
  std::vector<std::string> rest;
  std::string line;
  while (!lines.AtEnd()) {
    lines.ReadLine(line);
    rest.push_back(line);
  }
  return rest;
}

TEST(TrackLines, LooksAheadToTheNextPointAndHandsEveryLineOutInItsTurn) {
  TempFile file("1,2,0,3\r\n\r\n,5\r\nno point\r\n4,5,0,6\r\n7,8\r\n");
  TrackLines lines;
  lines.Open(file.Path());
  std::string line;
  lines.ReadLine(line);
  EXPECT_EQ(line, "1,2,0,3");
  EXPECT_EQ(lines.NextPointLine(), std::optional<std::string_view>("4,5,0,6"));
  EXPECT_EQ(lines.NextPointLine(), std::optional<std::string_view>("4,5,0,6"));  // kept
  // The lines without a point come back empty: they hold no point either way.
  EXPECT_EQ(Rest(lines), (std::vector<std::string>{"", "", "", "4,5,0,6", "7,8"}));
  EXPECT_EQ(lines.NextPointLine(), std::nullopt);
  lines.Close();
}

TEST(TrackLines, GivesUpLookingAheadWhenAStopIsAsked) {
  std::string text = "1,2\r\n";
  for (int i = 0; i < 5000; ++i) text += "\r\n";
  text += "3,4\r\n";
  TempFile file(text);
  int looks = 0;
  TrackLines lines([&looks] { return ++looks == 2; });
  lines.Open(file.Path());
  std::string line;
  lines.ReadLine(line);
  EXPECT_EQ(lines.NextPointLine(), std::nullopt);
  const std::vector<std::string> rest = Rest(lines);
  ASSERT_EQ(rest.size(), 5001u);
  EXPECT_EQ(rest.back(), "3,4");
  lines.Close();
}

}  // namespace
