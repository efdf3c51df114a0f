#include "platform/Blanks.h"

#include <gtest/gtest.h>

TEST(Blanks, TrimOnlyRemovesByte32) {
  struct Case {
    std::string text, leading, trailing, both;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {" \ta ", "\ta ", " \ta", "\ta"},
      {"  x y  ", "x y  ", "  x y", "x y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TrimLeadingSpaces(c.text), c.leading);
    EXPECT_EQ(TrimTrailingSpaces(c.text), c.trailing);
    EXPECT_EQ(TrimSpaces(c.text), c.both);
  }
}

TEST(Blanks, IsBlank) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" \t"));
  EXPECT_FALSE(IsBlank("a"));
}
