// What the roll-up button leaves on the screen, read back from the window, and what painting
// leaves behind in the process.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/HandleOwner.h"
#include "tests/winroll/RollerRig.h"
#include "winroll/RollerArrows.h"
#include "winroll/RollerGeometry.h"
#include "winroll/WinRoll.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkGrey = RGB(64, 64, 64);  // DKGRAY_BRUSH

// The button's rectangle in window coordinates.
RECT ButtonInWindow(const RollerRig& rig) {
  RECT window{};
  GetWindowRect(rig.Window(), &window);
  RECT button = rig.ButtonOnScreen();
  OffsetRect(&button, -window.left, -window.top);
  return button;
}

COLORREF PixelInWindow(HWND window, int x, int y) {
  WindowDC dc(window);
  return GetPixel(dc.Get(), x, y);
}

std::vector<COLORREF> ButtonImage(const RollerRig& rig) {
  const RECT b = ButtonInWindow(rig);
  WindowDC dc(rig.Window());
  std::vector<COLORREF> image;
  for (int y = b.top; y < b.bottom; ++y) {
    for (int x = b.left; x < b.right; ++x) image.push_back(GetPixel(dc.Get(), x, y));
  }
  return image;
}

// A pixel inside each arrow's triangle, just below the up arrow's tip and just above the down
// arrow's, in window coordinates.
POINT InsideArrow(const RollerRig& rig, ArrowDirection direction) {
  const RECT b = ButtonInWindow(rig);
  const ArrowShape shape =
      ArrowGeometry(direction, b.right - b.left, b.bottom - b.top, 0, false, false);
  const POINT tip = shape.Triangle[1];
  return {b.left + tip.x, b.top + tip.y + (direction == ArrowDirection::Up ? 2 : -2)};
}

TEST(WinRollerPainting, ArrowsShowTheNextRollAboveTheCaption) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    const char* name;
    bool enabled, rolledUp;
    COLORREF up, down;
  } cases[] = {
      {"rolled down", true, false, kBlack, face},
      {"rolled up", true, true, face, kBlack},
      {"disabled, embossed", false, false, kDarkGrey, face},
  };
  RollerRig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.roller->SetRoller(c.rolledUp);
    rig.roller->SetEnabled(c.enabled);
    // The whole frame repainted, as when the window is uncovered: the caption's own painting
    // must leave the button alone.
    SendMessageA(rig.Window(), WM_NCPAINT, 1, 0);
    const POINT up = InsideArrow(rig, ArrowDirection::Up);
    const POINT down = InsideArrow(rig, ArrowDirection::Down);
    EXPECT_EQ(PixelInWindow(rig.Window(), up.x, up.y), c.up);
    EXPECT_EQ(PixelInWindow(rig.Window(), down.x, down.y), c.down);
    rig.roller->SetEnabled(true);
  }
}

TEST(WinRollerPainting, HiddenButtonGivesWayToTheCaption) {
  RollerRig rig;
  const POINT up = InsideArrow(rig, ArrowDirection::Up);
  rig.roller->SetVisible(false);
  EXPECT_EQ(PixelInWindow(rig.Window(), up.x, up.y), kBlack);  // until the caption repaints
  SendMessageA(rig.Window(), WM_NCPAINT, 1, 0);
  EXPECT_NE(PixelInWindow(rig.Window(), up.x, up.y), kBlack);
  rig.roller->SetVisible(true);
  EXPECT_EQ(PixelInWindow(rig.Window(), up.x, up.y), kBlack);
}

TEST(WinRollerPainting, PushedLookFollowsTheMouse) {
  RollerRig rig;
  const std::vector<COLORREF> released = ButtonImage(rig);
  rig.Press(rig.ButtonCentre());
  const std::vector<COLORREF> pushed = ButtonImage(rig);
  EXPECT_NE(pushed, released);
  rig.Move({rig.ButtonCentre().x - 100, rig.ButtonCentre().y + 40});
  EXPECT_EQ(ButtonImage(rig), released);
  rig.Move(rig.ButtonCentre());
  EXPECT_EQ(ButtonImage(rig), pushed);
  rig.Release({rig.ButtonCentre().x - 100, rig.ButtonCentre().y + 40});
  Pump();
  EXPECT_EQ(ButtonImage(rig), released);
  EXPECT_FALSE(rig.roller->Roller());
}

TEST(WinRollerPainting, RolledUpStripHasABottomEdge) {
  RollerRig rig;
  rig.roller->SetRoller(true);
  SendMessageA(rig.Window(), WM_NCPAINT, 1, 0);
  Pump();  // the edge follows the frame's painting through the queue
  const int height = RolledHeight(rig.form->BorderStyle(), 0, ReadCaptionMetrics());
  EXPECT_EQ(PixelInWindow(rig.Window(), rig.form->Width() / 2, height - 1),
            GetSysColor(COLOR_3DDKSHADOW));
}

// GDI objects alive in the process. Wine answers GetGuiResources with 0, but its handle table
// takes a bare index for a handle, so the live objects can be counted by asking each index.
int LiveGdiObjects() {
  if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) {
    return static_cast<int>(count);
  }
  int count = 0;
  for (UINT_PTR index = 1; index < 0x10000; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++count;
  }
  return count;
}

TEST(WinRollerPainting, ThousandPaintsLeaveNoDrawingObjects) {
  RollerRig rig;
  const HWND window = rig.Window();
  RECT whole{};
  GetWindowRect(window, &whole);
  auto paintEveryWay = [&](int round) {
    SendMessageA(window, RM_PAINTBUTTON, 0, 0);
    SendMessageA(window, WM_NCPAINT, 1, 0);
    GdiObject<HRGN> update(CreateRectRgnIndirect(&whole));
    SendMessageA(window, WM_NCPAINT, reinterpret_cast<WPARAM>(update.Get()), 0);
    rig.roller->SetEnabled(false);  // the embossed look, with its own pen
    rig.roller->SetEnabled(true);
    rig.Press(rig.ButtonCentre());  // pushed, then released away from the button
    rig.Release({rig.ButtonCentre().x - 100, rig.ButtonCentre().y + 40});
    rig.roller->SetVisible(false);  // the caption painted over the button's place
    rig.roller->SetEnabled(false);
    rig.roller->SetEnabled(true);
    rig.roller->SetVisible(true);
    if (round % 10 == 0) rig.roller->SetRoller(!rig.roller->Roller());
    SendMessageA(window, RM_PAINTEDGE, 0, 0);
    Pump();
  };
  paintEveryWay(0);  // the system's own caches fill on first use
  paintEveryWay(1);
  const int before = LiveGdiObjects();
  ASSERT_GT(before, 0);
  for (int round = 2; round < 1002; ++round) paintEveryWay(round);
  EXPECT_EQ(LiveGdiObjects(), before);
}

}  // namespace
