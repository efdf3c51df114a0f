// How TWinRoller draws: the button into the title bar, the finish of the rolled-up strip, and
// the window's own non-client painting kept off the button.
#include "platform/win32/HandleOwner.h"
#include "winroll/RollerGeometry.h"
#include "winroll/WinRoll.h"

void TWinRoller::PaintButton() {
  if (OwnerForm().BorderStyle() == TFormBorderStyle::bsNone) return;
  const RECT button = ButtonInWindow();
  const int width = button.right - button.left;
  const int height = button.bottom - button.top;

  if (!visible_) {
    // Let the window paint its caption over the place where the button was.
    RECT window{};
    GetWindowRect(ownerWindow_, &window);
    RECT place{button.left - GetSystemMetrics(SM_CXFRAME), 0, button.right, button.bottom};
    OffsetRect(&place, window.left, window.top);
    GdiObject<HRGN> region(CreateRectRgnIndirect(&place));
    if (region) SendMessageA(ownerWindow_, WM_NCPAINT, reinterpret_cast<WPARAM>(region.Get()), 0);
    return;
  }

  // Composed off-screen and copied in one piece, so the button never flickers.
  WindowDC windowDC(ownerWindow_);
  if (!windowDC) return;
  MemoryDC memory(CreateCompatibleDC(windowDC.Get()));
  if (!memory) return;
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(windowDC.Get(), width, height));
  if (!bitmap) return;
  Selection selected(memory.Get(), bitmap.Get());

  RECT face{0, 0, width, height};
  DrawFrameControl(memory.Get(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
  if (enabled_) {
    DrawArrow(memory, width, height, ArrowDirection::Up, 0, Ink::Black);
    DrawArrow(memory, width, height, ArrowDirection::Down, 0, Ink::Black);
  } else {
    // Embossed: white copies one pixel down and right, shadow-coloured arrows over them.
    DrawArrow(memory, width, height, ArrowDirection::Up, 1, Ink::White);
    DrawArrow(memory, width, height, ArrowDirection::Down, 1, Ink::White);
    DrawArrow(memory, width, height, ArrowDirection::Up, 0, Ink::Shadow);
    DrawArrow(memory, width, height, ArrowDirection::Down, 0, Ink::Shadow);
  }
  BitBlt(windowDC.Get(), button.left, button.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}

void TWinRoller::DrawArrow(HandleView<HDC> dc, int width, int height, ArrowDirection direction,
                           int offset, Ink ink) const {
  const ArrowShape shape = ArrowGeometry(direction, width, height, offset, pressed_, roller_);
  GdiObject<HPEN> shadowPen;
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  switch (ink) {
    case Ink::Black:
      pen = GetStockObject(BLACK_PEN);
      brush = GetStockObject(BLACK_BRUSH);
      break;
    case Ink::White:
      pen = GetStockObject(WHITE_PEN);
      brush = GetStockObject(WHITE_BRUSH);
      break;
    case Ink::Shadow:
      shadowPen.Reset(CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)));
      if (!shadowPen) return;
      pen = shadowPen.Get();
      brush = GetStockObject(DKGRAY_BRUSH);
      break;
  }
  Selection selectedPen(dc.Get(), pen);
  Selection selectedBrush(dc.Get(), brush);
  if (shape.Filled) {
    Polygon(dc.Get(), shape.Triangle.data(), static_cast<int>(shape.Triangle.size()));
  } else {
    for (const ArrowPoints& line : shape.Chevron) {
      Polyline(dc.Get(), line.data(), static_cast<int>(line.size()));
    }
  }
}

void TWinRoller::PaintEdge() {
  WindowDC dc(ownerWindow_);
  if (!dc) return;
  RECT window{};
  GetWindowRect(ownerWindow_, &window);
  const int width = window.right - window.left;
  const int height = RolledHeight();
  if (GdiObject<HPEN> face{CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE))}) {
    Selection selected(dc.Get(), face.Get());
    MoveToEx(dc.Get(), 1, height - 3, nullptr);
    LineTo(dc.Get(), width - 1, height - 3);
  }
  RECT strip{0, 0, width, height};
  DrawEdge(dc.Get(), &strip, EDGE_RAISED, BF_LEFT | BF_RIGHT | BF_BOTTOM);
}

void TWinRoller::PaintNonClient(TMessage& message) {
  PaintButton();
  {
    WindowDC dc(ownerWindow_);
    RECT window{};
    GetWindowRect(ownerWindow_, &window);
    const RECT button = ButtonRectInWindow(buttonRect_, window.right - window.left);
    GdiObject<HRGN> clip(CreateRectRgnIndirect(&window));
    WPARAM update = message.WParam;
    if (dc && clip) {
      // The context serves to compute the update region (screen coordinates) less the button:
      // wParam 1 stands for the whole window and is no region, so the window's rectangle
      // takes its place.
      if (SelectClipRgn(dc.Get(), reinterpret_cast<HRGN>(message.WParam)) == ERROR) {
        SelectClipRgn(dc.Get(), clip.Get());
      }
      OffsetClipRgn(dc.Get(), -window.left, -window.top);
      ExcludeClipRect(dc.Get(), button.left, button.top, button.right, button.bottom);
      OffsetClipRgn(dc.Get(), window.left, window.top);
      GetClipRgn(dc.Get(), clip.Get());
      update = reinterpret_cast<WPARAM>(clip.Get());
    }
    message.Result =
        CallWindowProcA(oldWindowProc_, ownerWindow_, WM_NCPAINT, update, message.LParam);
  }
  // Painting an MDI child's caption does not end with this message; drawing the button once
  // more when the queue reaches it keeps it on top.
  if (OwnerForm().FormStyle() == TFormStyle::fsMDIChild) {
    PostMessageA(ownerWindow_, RM_PAINTBUTTON, 0, 0);
  }
  if (roller_) PostMessageA(ownerWindow_, RM_PAINTEDGE, 0, 0);
}
