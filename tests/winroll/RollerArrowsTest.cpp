#include "winroll/RollerArrows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enum ArrowDirection;

std::string Text(const ArrowPoints& points) {
  std::string text;
  for (const POINT& p : points) {
    if (!text.empty()) text += " ";
    text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  }
  return text;
}

// "filled <corners>" or "chevron <first line> / <second line>".
std::string Text(const ArrowShape& shape) {
  if (shape.Filled) return "filled " + Text(shape.Triangle);
  return "chevron " + Text(shape.Chevron[0]) + " / " + Text(shape.Chevron[1]);
}

TEST(RollerArrows, ShapesOnTheButton) {
  struct Case {
    ArrowDirection direction;
    int width, height, offset;
    bool pushed, rolledUp;
    const char* expected;
  } cases[] = {
      // The arrow pointing the way of the next roll is the filled one.
      {Up, 15, 11, 0, false, false, "filled (3,3) (6,0) (9,3)"},
      {Down, 15, 11, 0, false, false, "chevron (3,5) (6,8) (10,4) / (4,5) (6,7) (9,4)"},
      {Up, 15, 11, 0, false, true, "chevron (3,3) (6,0) (10,4) / (4,3) (6,1) (9,4)"},
      {Down, 15, 11, 0, false, true, "filled (3,5) (6,8) (9,5)"},
      // Pushed in, or the white copy of the disabled look: one pixel right and down.
      {Up, 15, 11, 0, true, false, "filled (4,4) (7,1) (10,4)"},
      {Down, 15, 11, 0, true, false, "chevron (4,6) (7,9) (11,5) / (5,6) (7,8) (10,5)"},
      {Up, 15, 11, 1, false, false, "filled (4,4) (7,1) (10,4)"},
      {Down, 15, 11, 1, true, true, "filled (5,7) (8,10) (11,7)"},
      // A normal caption's button, 21 x 14: the halving drops the fraction.
      {Up, 21, 14, 0, false, false, "filled (6,5) (9,2) (12,5)"},
      {Up, 21, 14, 0, true, false, "filled (7,6) (10,3) (13,6)"},
      {Down, 21, 14, 0, false, false, "chevron (6,7) (9,10) (13,6) / (7,7) (9,9) (12,6)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.direction == Up ? "up" : "down") << " " << c.width << "x"
                                    << c.height << " offset " << c.offset << " pushed " << c.pushed
                                    << " rolled up " << c.rolledUp);
    EXPECT_EQ(Text(ArrowGeometry(c.direction, c.width, c.height, c.offset, c.pushed, c.rolledUp)),
              c.expected);
  }
}

}  // namespace
