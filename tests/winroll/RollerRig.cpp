/*
 * Builds a shown form with a roll-up button and plays the mouse on it through window messages. The
 * button's place is worked out afresh at each call from the form's present style, icons and size,
 * so it holds after the form changes. Presses are sent with screen coordinates; moves and releases
 * are turned into client coordinates. A release is posted, so it takes effect once the queue runs.
 */
#include "tests/winroll/RollerRig.h"

#include <gtest/gtest.h>

#include "forms/Application.h"
#include "platform/win32/HandleOwner.h"
#include "winroll/RollerGeometry.h"

namespace {

// MAKELPARAM keeps the low 16 bits of each coordinate, so a negative one survives if it is read
// back as signed.
LPARAM Coordinates(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

void Pump() { Application->ProcessMessages(); }

RollerRig::RollerRig(const RigOptions& options) : form(new TForm(options.owner)) {
  form->SetFormStyle(options.formStyle);
  form->SetBorderStyle(options.style);
  form->SetBorderIcons(options.icons);
  form->SetCaption("Roll-up");
  form->SetBounds(options.left, options.top, 300, 150);
  form->Show();
  roller = new TWinRoller(form);
  roller->SetEnabled(true);
  roller->SetOnRoller([this](TObject* sender, TRollerMode mode) {
    EXPECT_EQ(sender, roller);
    events.push_back(mode);
  });
  Pump();
}

RollerRig::~RollerRig() {
  // The form owns the roller and takes it along; the pump then handles what is left in the queue.
  TComponent::Free(form);
  Pump();
}

RECT RollerRig::ButtonOnScreen() const {
  RECT window{};
  GetWindowRect(Window(), &window);
  const RECT button =
      ComputeButtonRect(form->BorderStyle(), form->BorderIcons(), ReadCaptionMetrics());
  RECT r = ButtonRectInWindow(button, window.right - window.left);
  OffsetRect(&r, window.left, window.top);
  return r;
}

POINT RollerRig::ButtonCentre() const {
  const RECT r = ButtonOnScreen();
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

LRESULT RollerRig::Press(POINT screen, UINT message) {
  return SendMessageA(Window(), message, HTCAPTION, Coordinates(screen));
}

void RollerRig::Move(POINT screen) {
  ScreenToClient(Window(), &screen);
  SendMessageA(Window(), WM_MOUSEMOVE, MK_LBUTTON, Coordinates(screen));
}

void RollerRig::Release(POINT screen) {
  ScreenToClient(Window(), &screen);
  PostMessageA(Window(), WM_LBUTTONUP, 0, Coordinates(screen));
}

void RollerRig::Click(UINT pressMessage) {
  Release(ButtonCentre());
  Press(ButtonCentre(), pressMessage);
  Pump();
}

std::string RollerRig::Region() const {
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  // GetWindowRgn copies into a region that must already exist, and answers ERROR for a window that
  // has none.
  if (GetWindowRgn(Window(), region.Get()) == ERROR) return "none";
  RECT box{};
  GetRgnBox(region.Get(), &box);
  return "(" + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
         std::to_string(box.right) + "," + std::to_string(box.bottom) + ")";
}
