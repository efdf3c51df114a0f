/*
 * Checks the arithmetic that places the roll-up button in a title bar and gives a rolled-up window
 * its height, with fixed metrics so that the results don't depend on the machine.
 * ComputeButtonRect measures from the window's right edge, hence the negative x values, and
 * ButtonRectInWindow adds the window's width to turn them into window coordinates. RolledHeight is
 * checked apart, from the same metrics.
 */
#include "winroll/RollerGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enum TFormBorderStyle;

// The common metrics: dialog frame 3, sizing frame 4, small caption buttons 12 x 15, normal
// ones 18 x 18, captions 19 and 16 high.
constexpr CaptionMetrics kClassic{3, 3, 4, 4, 18, 18, 12, 15, 19, 16};
// Every metric different, so that a style reading the wrong one shows.
constexpr CaptionMetrics kSkewed{3, 5, 4, 7, 18, 20, 12, 15, 19, 16};

constexpr TBorderIcons kAll = biSystemMenu | biMinimize | biMaximize;

// RECT has no comparison of its own; as text, a failure also shows all four sides.
std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

TEST(RollerGeometry, ButtonRectBesideTheCaptionButtons) {
  // In kClassic a tool window's button ends at -5 without icons and at -19 with the system menu.
  // Without biSystemMenu the other icons take no room, and biHelp takes none beside biMaximize:
  // both sizeable rows ending at -56 agree.
  struct Case {
    TFormBorderStyle style;
    TBorderIcons icons;
    const CaptionMetrics& metrics;
    const char* expected;
  } cases[] = {
      {bsToolWindow, kAll, kClassic, "(-34,5,-19,16)"},
      {bsToolWindow, 0, kClassic, "(-20,5,-5,16)"},
      {bsSizeable, kAll, kClassic, "(-77,6,-56,20)"},
      {bsSizeable, biSystemMenu | biMaximize | biHelp, kClassic, "(-77,6,-56,20)"},
      {bsSizeable, biSystemMenu | biHelp, kClassic, "(-61,6,-40,20)"},
      {bsSizeable, 0, kClassic, "(-27,6,-6,20)"},
      {bsSizeable, biMinimize | biMaximize | biHelp, kClassic, "(-27,6,-6,20)"},
      {bsSingle, biSystemMenu | biMinimize, kClassic, "(-76,5,-55,19)"},
      {bsDialog, kAll, kClassic, "(-47,5,-26,19)"},
      {bsDialog, biSystemMenu | biHelp, kClassic, "(-61,5,-40,19)"},
      {bsNone, kAll, kClassic, "(0,0,0,0)"},
      // Which frame metric each style reads.
      {bsToolWindow, biSystemMenu, kSkewed, "(-34,7,-19,18)"},
      {bsSizeToolWin, biSystemMenu, kSkewed, "(-35,9,-20,20)"},
      {bsSingle, biSystemMenu, kSkewed, "(-48,7,-27,23)"},
      {bsSizeable, biSystemMenu, kSkewed, "(-47,9,-26,25)"},
      {bsDialog, biSystemMenu, kSkewed, "(-47,7,-26,23)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "style " << static_cast<int>(c.style) << " icons " << c.icons);
    EXPECT_EQ(Text(ComputeButtonRect(c.style, c.icons, c.metrics)), c.expected);
  }
}

TEST(RollerGeometry, ButtonInAWindowFollowsTheRightEdge) {
  const RECT button = ComputeButtonRect(bsToolWindow, kAll, kClassic);
  // -34 + 466 = 432 and -19 + 466 = 447; top and bottom stay as they are.
  EXPECT_EQ(Text(ButtonRectInWindow(button, 466)), "(432,5,447,16)");  // 15 x 11 pixels
  EXPECT_EQ(Text(ButtonRectInWindow(button, 200)), "(166,5,181,16)");
}

TEST(RollerGeometry, RolledHeight) {
  // The remaining height is added as it is, even when negative: a tool window's 22 becomes 22 - 4
  // = 18. bsNone gets the same height as a normal caption, although it has no button.
  struct Case {
    TFormBorderStyle style;
    int remainHeight;
    const CaptionMetrics& metrics;
    int expected;
  } cases[] = {
      {bsToolWindow, 0, kClassic, 22},
      {bsSizeable, 10, kClassic, 35},
      {bsToolWindow, -4, kClassic, 18},
      // Small captions add the sizing frame, the others the dialog frame.
      {bsToolWindow, 0, kSkewed, 25},
      {bsSizeToolWin, 0, kSkewed, 25},
      {bsSingle, 0, kSkewed, 27},
      {bsSizeable, 0, kSkewed, 27},
      {bsDialog, 0, kSkewed, 27},
      {bsNone, 0, kSkewed, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "style " << static_cast<int>(c.style) << " remain " << c.remainHeight);
    EXPECT_EQ(RolledHeight(c.style, c.remainHeight, c.metrics), c.expected);
  }
}

}  // namespace
