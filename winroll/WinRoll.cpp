#include "winroll/WinRoll.h"

#include "winroll/RollerGeometry.h"

namespace {

// The window property through which the installed window procedure finds its component: the
// window itself says who handles it, so no executable thunk is needed.
constexpr char kBinding[] = "Trailcast.TWinRoller";
// The procedure that ours replaced, kept on the window for as long as ours is in its chain:
// after the component lets go, a procedure installed later on top of ours may still call it.
constexpr char kNextProc[] = "Trailcast.TWinRoller.Next";

WNDPROC NextProc(HWND window) { return reinterpret_cast<WNDPROC>(GetPropA(window, kNextProc)); }

bool IsCurrentProc(HWND window, WNDPROC proc) {
  return GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(proc);
}

// Takes our procedure out of the window's chain. Only the window's current procedure can be
// replaced without cutting out those installed after it; at the window's last message there is
// no chain left to keep.
void LeaveChain(HWND window, WNDPROC ours, bool lastMessage) {
  if (IsCurrentProc(window, ours)) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NextProc(window)));
  } else if (!lastMessage) {
    return;
  }
  RemovePropA(window, kNextProc);
}

// The sizing cursor for a frame hit-test code, or none for any other code.
LPCSTR SizingCursor(WORD hitTest) {
  switch (hitTest) {
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return IDC_SIZENESW;
    default:
      return nullptr;
  }
}

// Ends a press whichever way its release is handled, an event handler's error included: the
// mouse must not stay captured.
class PressEnd {
 public:
  explicit PressEnd(bool& tracking) : tracking_(tracking) {}
  ~PressEnd() {
    tracking_ = false;
    ReleaseCapture();
  }
  PressEnd(const PressEnd&) = delete;
  PressEnd& operator=(const PressEnd&) = delete;

 private:
  bool& tracking_;
};

}  // namespace

TWinRoller::TWinRoller(TComponent* owner) : TComponent(owner) {
  Application->HookMainWindow(this);
  try {
    Hook();
  } catch (...) {
    Application->UnhookMainWindow(this);
    throw;
  }
}

TWinRoller::~TWinRoller() {
  Application->UnhookMainWindow(this);
  Unhook();
}

void TWinRoller::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  PaintButton();
}

void TWinRoller::SetRemainHeight(int value) {
  if (value == remainHeight_) return;
  remainHeight_ = value;
  if (roller_) ApplyRolledRegion();
}

void TWinRoller::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  ComputeButtonRect();
  if (value) PaintButton();
}

void TWinRoller::SetRoller(bool value) {
  if (!enabled_ || value == roller_) return;
  // Stored first: rolling makes the window system send messages that must see the new state.
  roller_ = value;
  if (value) {
    ApplyRolledRegion();
    if (onRoller_) onRoller_(this, rmUp);
  } else {
    RECT window{};
    GetWindowRect(ownerWindow_, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // A region that covers nothing first hides the window wholly; removing the region then
    // shows it whole. A region the window takes is the window's to free.
    GdiObject<HRGN> nothing(CreateRectRgn(0, 0, width, -height));
    if (nothing && SetWindowRgn(ownerWindow_, nothing.Get(), TRUE)) (void)nothing.Release();
    SetWindowRgn(ownerWindow_, nullptr, TRUE);
    if (onRoller_) onRoller_(this, rmDown);
    // Two real resizes, so that the form and its controls are laid out and painted again in
    // full once the region is gone.
    TForm& form = OwnerForm();
    const int formWidth = form.Width();
    form.SetWidth(formWidth - 1);
    form.SetWidth(formWidth);
  }
  PaintButton();
}

TForm& TWinRoller::OwnerForm() const { return *static_cast<TForm*>(Owner()); }

void TWinRoller::Hook() {
  auto* form = dynamic_cast<TForm*>(Owner());
  if (!form) throw EOwnerError("Class of the owner is not a TForm!");
  ownerWindow_ = form->Handle();
  hookedWindowProc_ = &BoundWindowProc;
  SetPropA(ownerWindow_, kBinding, this);
  if (WNDPROC next = NextProc(ownerWindow_)) {
    // Our procedure is still in this window's chain, passing messages on: bind it again there.
    oldWindowProc_ = next;
  } else {
    oldWindowProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(ownerWindow_, GWLP_WNDPROC));
    SetPropA(ownerWindow_, kNextProc, reinterpret_cast<HANDLE>(oldWindowProc_));
    SetWindowLongPtrA(ownerWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hookedWindowProc_));
  }
  unhooked_ = false;
  ComputeButtonRect();
}

void TWinRoller::Unhook() { Unhook(false); }

void TWinRoller::Unhook(bool lastMessage) {
  if (unhooked_) return;
  unhooked_ = true;
  // A window that is gone has lost the property, and its handle may since name another window.
  if (GetPropA(ownerWindow_, kBinding) == this) {
    RemovePropA(ownerWindow_, kBinding);
    LeaveChain(ownerWindow_, &BoundWindowProc, lastMessage);
  }
  hookedWindowProc_ = nullptr;
}

bool TWinRoller::ApplicationHook(TMessage& message) {
  if (message.Msg == RM_REHOOK && message.LParam == reinterpret_cast<LPARAM>(this)) Hook();
  return false;
}

void TWinRoller::ComputeButtonRect() {
  const TForm& form = OwnerForm();
  buttonRect_ = ::ComputeButtonRect(form.BorderStyle(), form.BorderIcons(), ReadCaptionMetrics());
}

int TWinRoller::RolledHeight() const {
  return ::RolledHeight(OwnerForm().BorderStyle(), remainHeight_, ReadCaptionMetrics());
}

void TWinRoller::ApplyRolledRegion() {
  RECT window{};
  GetWindowRect(ownerWindow_, &window);
  GdiObject<HRGN> region(CreateRectRgn(0, 0, window.right - window.left, RolledHeight()));
  // A region the window takes is the window's to free.
  if (region && SetWindowRgn(ownerWindow_, region.Get(), TRUE)) (void)region.Release();
}

RECT TWinRoller::ButtonInWindow() const {
  RECT window{};
  GetWindowRect(ownerWindow_, &window);
  return ButtonRectInWindow(buttonRect_, window.right - window.left);
}

bool TWinRoller::PointOnButton(const TMessage& message, bool clientCoordinates) const {
  POINT p{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
  if (clientCoordinates) ClientToScreen(ownerWindow_, &p);
  const TForm& form = OwnerForm();
  p.x -= form.Left();
  p.y -= form.Top();
  // An MDI child keeps its position relative to the main form's MDI client area.
  if (form.FormStyle() == TFormStyle::fsMDIChild) {
    if (TForm* main = Application->MainForm()) {
      POINT origin{0, 0};
      ClientToScreen(main->ClientHandle(), &origin);
      p.x -= origin.x;
      p.y -= origin.y;
    }
  }
  const RECT button = ButtonInWindow();
  return PtInRect(&button, p) != FALSE;
}

LRESULT CALLBACK TWinRoller::BoundWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (auto* roller = static_cast<TWinRoller*>(GetPropA(window, kBinding))) {
    TMessage message{msg, wParam, lParam, 0};
    try {
      roller->OwnerWindowProc(message);
    } catch (...) {
      Application->HandleException();
    }
    return message.Result;
  }
  // No component any more, but a procedure installed after ours still calls it: pass every
  // message on, and leave the chain once ours is the window's procedure again.
  const WNDPROC next = NextProc(window);
  if (!next) return DefWindowProcA(window, msg, wParam, lParam);
  LeaveChain(window, &BoundWindowProc, msg == WM_NCDESTROY);
  return CallWindowProcA(next, window, msg, wParam, lParam);
}

void TWinRoller::PassOn(TMessage& message) {
  message.Result =
      CallWindowProcA(oldWindowProc_, ownerWindow_, message.Msg, message.WParam, message.LParam);
}

void TWinRoller::OwnerWindowProc(TMessage& message) {
  if (message.Msg == WM_NCDESTROY) {
    // The window's last message, visible or not: let go of it while its handle is still valid.
    Unhook(true);
    PassOn(message);
    return;
  }
  if (!visible_) {
    PassOn(message);
    return;
  }
  switch (message.Msg) {
    case WM_DESTROY:
      // The form is re-creating its window: follow it once the application is back in its
      // message loop and the new window exists.
      if (!Destroying()) {
        Unhook();
        PostMessageA(Application->Handle(), RM_REHOOK, 0, reinterpret_cast<LPARAM>(this));
      }
      PassOn(message);
      break;
    case WM_SIZE:
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
      PassOn(message);
      ComputeButtonRect();
      if (roller_) ApplyRolledRegion();
      break;
    case WM_SETCURSOR:
      if (LPCSTR cursor = SizingCursor(LOWORD(message.LParam))) {
        SetCursor(LoadCursorA(nullptr, cursor));
        message.Result = 1;
      } else {
        PassOn(message);
      }
      break;
    case WM_NCPAINT:
      PaintNonClient(message);
      break;
    case WM_NCACTIVATE:
      PassOn(message);
      PaintButton();
      break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (PointOnButton(message, false)) {
        SendMessageA(ownerWindow_, RM_PRESS, 0, 0);
        // The window's own handling never sees a press on the button: on the caption it would
        // start moving the window, in a loop that swallows the release, or maximise it.
        message.Result = message.Msg == WM_NCLBUTTONDBLCLK ? 1 : 0;
      } else {
        PassOn(message);
        PaintButton();
      }
      break;
    case WM_MOUSEMOVE:
      if (tracking_) {
        const bool on = PointOnButton(message, true);
        if (on != pressed_) {
          pressed_ = on;
          if (enabled_) PaintButton();
        }
        message.Result = 1;
      } else {
        PassOn(message);
      }
      break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      pressed_ = false;
      PressEnd end(tracking_);
      if (tracking_) {
        if (PointOnButton(message, true)) {
          SetRoller(!roller_);
        } else if (enabled_) {
          PaintButton();
        }
        message.Result = 1;
      } else {
        PassOn(message);
      }
      break;
    }
    case RM_PAINTBUTTON:
      message.Result = 1;
      PaintButton();
      break;
    case RM_PAINTEDGE:
      PaintEdge();
      break;
    case RM_PRESS:
      SetCapture(ownerWindow_);
      pressed_ = true;
      tracking_ = true;
      if (enabled_) PaintButton();
      message.Result = 1;
      break;
    default:
      PassOn(message);
      break;
  }
}
