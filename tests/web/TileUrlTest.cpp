// The tile URLs the page's map can draw: only the placeholders it fills, each whole.
#include "web/TileUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(UnfilledPlaceholder, OnlyThoseTheMapFills) {
  struct Case {
    const char* url;
    const char* unfilled;  // nullptr: every brace is a placeholder the map fills
  } cases[] = {
      {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", nullptr},
      {"https://{s}.tiles.example/{z}/{x}/{y}{r}.png", nullptr},
      {"https://tms.example/{z}/{x}/{-y}.png", nullptr},
      {"https://tiles.example/{z}/{x}/{y}.png?key={apikey}", "{apikey}"},
      {"https://tiles.example/{z}/{x}/{y}.png?k={accessToken}&z={z}", "{accessToken}"},
      {"https://tiles.example/{Z}/{x}/{y}.png", "{Z}"},
      {"https://tiles.example/{ z }/{x}/{y}.png", "{ z }"},
      {"https://tiles.example/{}/{z}/{x}/{y}.png", "{}"},
      {"https://tiles.example/{z}/{x}/{y}.png{", "{"},
      {"https://tiles.example/{z{x}/{y}.png", "{"},
      {"https://tiles.example/z}/{x}/{y}.png", "}"},
      {"https://tiles.example/{z}/{x}/{y}}.png", "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::optional<std::string> unfilled = UnfilledPlaceholder(c.url);
    if (!c.unfilled) {
      EXPECT_EQ(unfilled, std::nullopt);
    } else {
      EXPECT_EQ(unfilled, c.unfilled);
    }
  }
}

}  // namespace
