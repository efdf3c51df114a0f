/*
 * Carries a form's window through its whole life and turns its messages into form events. The
 * fields hold the wanted state, so setters work with or without a window. CreateHandle builds the
 * window, its MDI client and the controls' windows from them; DestroyHandle saves the bounds and
 * the controls' text, and RecreateHandle chains the two. WindowProcedure finds the form through a
 * window property and passes messages to WindowProc, which leaves to DefaultProc what it does not
 * answer. Teardown runs BeforeDestruction first and destroys the window after it.
 */
#include "forms/Forms.h"

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DroppedFiles.h"
#include "platform/Exceptions.h"

namespace {

constexpr char kWindowClass[] = "TrailcastForm";
// The window property that leads from a window back to its TForm: set with the first message,
// removed at WM_NCDESTROY.
constexpr char kFormProperty[] = "TrailcastForm";
// MDI children get command ids from here upwards, so a frame's own command ids must stay below
// this value.
constexpr UINT kFirstMDIChildId = 0xFF00;

// The form whose window is being created: its first messages arrive before CreateWindowEx
// returns, and for an MDI child without a way to pass the form along.
thread_local TForm* gCreatingForm = nullptr;

bool HasCaption(TFormBorderStyle border) { return border != TFormBorderStyle::bsNone; }

// 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign asks for character height
// rather than cell height.
HFONT CreateFormFont() {
  // "MS Sans Serif" 8 points at 96 pixels per inch: a character height of 11 pixels.
  return CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

}  // namespace

// The icons count only on a border with a caption and only together with biSystemMenu. For
// example, biSystemMenu, biMinimize and biHelp on bsDialog give WS_SYSMENU and the help button,
// because the minimise box is refused there; the same set on bsSingle gives WS_SYSMENU and
// WS_MINIMIZEBOX, and the help button is dropped.
FormWindowStyles StylesOfForm(TFormBorderStyle border, TBorderIcons icons, TFormStyle formStyle) {
  using enum TFormBorderStyle;
  DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  DWORD exStyle = WS_EX_CONTROLPARENT;
  switch (border) {
    case bsNone:
      // An MDI child is a child window, which WS_POPUP would contradict.
      style |= formStyle == TFormStyle::fsMDIChild ? 0 : WS_POPUP;
      break;
    case bsSingle:
      style |= WS_CAPTION;
      break;
    case bsSizeable:
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      style |= WS_CAPTION | DS_MODALFRAME;
      exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      style |= WS_CAPTION;
      exStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      style |= WS_CAPTION | WS_THICKFRAME;
      exStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (HasCaption(border) && (icons & biSystemMenu)) {
    style |= WS_SYSMENU;
    // Dialogs and tool windows carry a close button alone.
    const bool boxes = border == bsSingle || border == bsSizeable;
    if (boxes && (icons & biMinimize)) style |= WS_MINIMIZEBOX;
    if (boxes && (icons & biMaximize)) style |= WS_MAXIMIZEBOX;
    // The system shows the help button only on a caption without minimise and maximise.
    if ((icons & biHelp) && !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
      exStyle |= WS_EX_CONTEXTHELP;
    }
  }
  if (formStyle == TFormStyle::fsStayOnTop) exStyle |= WS_EX_TOPMOST;
  if (formStyle == TFormStyle::fsMDIChild) exStyle |= WS_EX_MDICHILD;
  return {style, exStyle};
}

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() {
  // Reached when the form was deleted without Free. The derived part is already gone here, so the
  // call names TForm's own version. The window goes next, while the controls still exist to save
  // their text and drop their handles; the base destructor frees them afterwards.
  if (!tornDown_) TForm::BeforeDestruction();
  DestroyHandle();
}

// Can be asked about a window of another kind: without the property the answer is null.
TForm* TForm::FromHandle(HWND window) {
  return window ? static_cast<TForm*>(GetPropA(window, kFormProperty)) : nullptr;
}

HWND TForm::Handle() {
  if (!handle_) CreateHandle();
  return handle_;
}

bool TForm::HandleAllocated() const { return handle_ != nullptr; }

void TForm::CreateHandle() {
  // The class is registered on the first call only, and the outcome is remembered: after a failure
  // each later call throws as well.
  static const bool registered = [] {
    WNDCLASSA cls = {};
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = &WindowProcedure;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kWindowClass;
    return RegisterClassA(&cls) != 0;
  }();
  if (!registered) throw Exception("Error creating window class");

  HWND parent = nullptr;
  if (formStyle_ == TFormStyle::fsMDIChild) {
    TForm* main = Application->MainForm();
    if (!main || main == this || main->FormStyle() != TFormStyle::fsMDIForm) {
      throw Exception("Cannot create form. No MDI forms are currently active");
    }
    parent = main->ClientHandle();
  }
  // Made before the controls' windows, which are given this font as they are created, and kept
  // when the window is re-created.
  if (!font_) font_.Reset(CreateFormFont());

  const FormWindowStyles styles = StylesOfForm(borderStyle_, borderIcons_, formStyle_);
  gCreatingForm = this;
  HWND created =
      CreateWindowExA(styles.exStyle, kWindowClass, caption_.c_str(), styles.style, bounds_.left,
                      bounds_.top, bounds_.right - bounds_.left, bounds_.bottom - bounds_.top,
                      parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  gCreatingForm = nullptr;
  if (!created) throw Exception("Error creating window");
  handle_ = created;

  if (formStyle_ == TFormStyle::fsMDIForm) CreateMDIClient();
  // Children are created in the order the form's components were: that is the tab order.
  for (TComponent* component : Components()) {
    if (auto* control = dynamic_cast<TControl*>(component)) control->CreateHandle();
  }
  // With the window in place SetClientSize can measure the real frame; it also clears the pending
  // flag.
  if (clientSizePending_) SetClientSize(clientWidth_, clientHeight_);
  if (acceptsFiles_) DragAcceptFiles(handle_, TRUE);
  // The creation styles leave out WS_VISIBLE, so the window appears only now, complete with its
  // controls. This also shows a re-created window again.
  if (visible_) ShowWindow(handle_, SW_SHOWNORMAL);
}

void TForm::CreateMDIClient() {
  // The null menu handle means no menu lists the open children. The size given below is only the
  // starting one: DefFrameProc fits the client to the frame whenever that is resized.
  CLIENTCREATESTRUCT client = {nullptr, kFirstMDIChildId};
  RECT area;
  GetClientRect(handle_, &area);
  clientHandle_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                  0, 0, area.right, area.bottom, handle_, nullptr,
                                  GetModuleHandleA(nullptr), &client);
  if (!clientHandle_) throw Exception("Error creating window");
}

void TForm::DestroyHandle() {
  if (!handle_) return;
  // Taken from the live window, which the user may have moved or sized, so that the next window
  // opens in the same place.
  bounds_ = WindowRect();
  clientSizePending_ = false;
  // Destroying the form's window destroys its child windows too. Each control must drop its handle
  // before that, or its destructor would destroy a window that is already gone.
  for (TComponent* component : Components()) {
    if (auto* control = dynamic_cast<TControl*>(component)) control->ParentHandleGoing();
  }
  HWND window = handle_;
  HWND mdiClient = GetParent(window);
  // The MDI client keeps track of its children, so it is asked to remove the window itself.
  if (formStyle_ == TFormStyle::fsMDIChild && mdiClient) {
    SendMessageA(mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  } else {
    DestroyWindow(window);
  }
  handle_ = nullptr;
  clientHandle_ = nullptr;
  focusedControl_ = nullptr;
}

// Without a window the stored styles simply wait for the first creation. With one, the handle
// changes, so an HWND taken from Handle() earlier is no longer valid after a call that ends here.
void TForm::RecreateHandle() {
  if (!handle_) return;
  DestroyHandle();
  CreateHandle();
}

TFormBorderStyle TForm::BorderStyle() const { return borderStyle_; }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  RecreateHandle();
}

TBorderIcons TForm::BorderIcons() const { return borderIcons_; }

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == borderIcons_) return;
  borderIcons_ = icons;
  RecreateHandle();
}

TFormStyle TForm::FormStyle() const { return formStyle_; }

void TForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  // Both the old and the new style count: the parent window and the MDI client are settled at
  // creation, so entering or leaving an MDI style takes a new window.
  const bool mdiChange = style == TFormStyle::fsMDIChild || style == TFormStyle::fsMDIForm ||
                         formStyle_ == TFormStyle::fsMDIChild ||
                         formStyle_ == TFormStyle::fsMDIForm;
  formStyle_ = style;
  if (!handle_) return;
  if (mdiChange) {
    RecreateHandle();
  } else {
    // Staying on top or not is a change of the window's place in the z-order alone.
    SetWindowPos(handle_, style == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0,
                 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

RECT TForm::WindowRect() const {
  if (!handle_) return bounds_;
  RECT r;
  GetWindowRect(handle_, &r);
  // GetParent also returns the owner of a top-level window, hence the test for WS_CHILD. For a
  // child, screen coordinates become the parent's: a left edge at 130 in a parent whose client
  // area starts at 100 gives 30.
  if (HWND parent = GetParent(handle_); parent && (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

int TForm::Left() const { return WindowRect().left; }
int TForm::Top() const { return WindowRect().top; }
int TForm::Width() const {
  RECT r = WindowRect();
  return r.right - r.left;
}
int TForm::Height() const {
  RECT r = WindowRect();
  return r.bottom - r.top;
}

void TForm::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TForm::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TForm::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }

void TForm::SetBounds(int left, int top, int width, int height) {
  // These bounds answer only while there is no window; afterwards WindowRect reads the real ones,
  // which the system may have limited.
  bounds_ = {left, top, left + width, top + height};
  if (handle_) {
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TForm::SetClientSize(int width, int height) {
  if (!handle_) {
    // The frame's size is known for certain only once the window exists.
    clientSizePending_ = true;
    clientWidth_ = width;
    clientHeight_ = height;
    return;
  }
  clientSizePending_ = false;
  RECT outer = WindowRect(), inner;
  GetClientRect(handle_, &inner);
  // The frame's share is the outer size less the client size, and it is added to the wanted size.
  // With an outer width of 320 and a client width of 304, asking for 400 sets 400 + 320 - 304 =
  // 416. The client rectangle starts at 0, so its right and bottom are its size.
  SetBounds(outer.left, outer.top, width + (outer.right - outer.left) - inner.right,
            height + (outer.bottom - outer.top) - inner.bottom);
}

int TForm::ClientWidth() const {
  // With neither a window nor a pending request the client size is unknown and reported as 0.
  if (!handle_) return clientSizePending_ ? clientWidth_ : 0;
  RECT r;
  GetClientRect(handle_, &r);
  return r.right;
}

int TForm::ClientHeight() const {
  if (!handle_) return clientSizePending_ ? clientHeight_ : 0;
  RECT r;
  GetClientRect(handle_, &r);
  return r.bottom;
}

std::string TForm::Caption() const { return caption_; }

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (handle_) SetWindowTextA(handle_, caption_.c_str());
}

// Asks the window rather than visible_, which records only what Show and Hide requested; a hidden
// parent makes this false too.
bool TForm::Visible() const { return handle_ && IsWindowVisible(handle_); }

void TForm::Show() {
  visible_ = true;
  ShowWindow(Handle(), SW_SHOWNORMAL);
}

void TForm::Hide() {
  visible_ = false;
  if (handle_) ShowWindow(handle_, SW_HIDE);
}

// Picks a default action, lets OnClose change it, then carries it out. An MDI child without
// biMinimize stays open unless the handler decides otherwise. For the main form, any action but
// caNone ends the application and the form is not hidden. OnClose runs unguarded here, so an
// exception leaves before anything is done.
void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (formStyle_ == TFormStyle::fsMDIChild) {
    action = (borderIcons_ & biMinimize) ? TCloseAction::caMinimize : TCloseAction::caNone;
  }
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == TCloseAction::caHide) {
    Hide();
  } else if (action == TCloseAction::caMinimize) {
    if (handle_) ShowWindow(handle_, SW_MINIMIZE);
  }
}

void TForm::SetAcceptsFiles(bool accept) {
  acceptsFiles_ = accept;
  if (handle_) DragAcceptFiles(handle_, accept ? TRUE : FALSE);
}

HWND TForm::ClientHandle() const { return clientHandle_; }

void TForm::DoCreate() {
  RunGuarded([this] {
    if (OnCreate) OnCreate(this);
  });
}

void TForm::BeforeDestruction() {
  // The flag is set before anything else runs, so OnDestroy cannot run twice, whether the second
  // call comes from the destructor or from inside a handler.
  if (tornDown_) return;
  tornDown_ = true;
  MarkDestroying();
  if (formStyle_ != TFormStyle::fsMDIChild) Hide();
  RunGuarded([this] {
    if (OnDestroy) OnDestroy(this);
  });
  // Comes after OnDestroy, so the handler of the main form still finds it as
  // Application->MainForm().
  Application->FormGone(this);
}

// A null `window` would match a control that has no window yet, so pass a real handle.
TControl* TForm::FindControl(HWND window) const {
  for (TComponent* component : Components()) {
    auto* control = dynamic_cast<TControl*>(component);
    if (control && control->Handle() == window) return control;
  }
  return nullptr;
}

LRESULT CALLBACK TForm::WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TForm* form = FromHandle(window);
  // The first message of a new window finds no property, so the form being created is bound to it
  // here; later messages take the direct way. Setting handle_ already now lets handlers use it
  // before CreateWindowEx returns.
  if (!form && gCreatingForm) {
    form = gCreatingForm;
    form->handle_ = window;
    SetPropA(window, kFormProperty, form);
  }
  if (!form) return DefWindowProcA(window, msg, wParam, lParam);
  // The last message a window gets. Clearing handle_ here also covers a window that was destroyed
  // without DestroyHandle; the comparison leaves a handle to a different window alone.
  if (msg == WM_NCDESTROY) {
    RemovePropA(window, kFormProperty);
    if (form->handle_ == window) form->handle_ = nullptr;
    return form->DefaultProc(window, msg, wParam, lParam);
  }
  return GuardedWindowMessage([&] { return form->WindowProc(window, msg, wParam, lParam); });
}

// A case that returns has answered the message; one that breaks lets the default procedure see it
// as well. Exceptions from event handlers pass through to the guard in WindowProcedure.
LRESULT TForm::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_COMMAND:
      // Without a control's window this is a menu or the dialog manager's Enter and Escape.
      if (TControl* control = lParam ? FindControl(reinterpret_cast<HWND>(lParam)) : nullptr) {
        // The high word is the notification code, such as the BN_CLICKED that TBitBtn turns into
        // OnClick.
        control->Command(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // The handler gets wParam unmasked; the system uses the low four bits itself, so they must
      // be masked off before comparing with an SC_ value.
      if (OnSystemCommand && OnSystemCommand(wParam)) return 0;
      break;
    case WM_DROPFILES: {
      // The names are taken and the drop released before the handler runs: an error it raises
      // leaves nothing of the drop behind.
      const std::vector<std::string> names = TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
      if (OnDropFiles && !names.empty()) OnDropFiles(names);
      return 0;
    }
    case WM_EXITMENULOOP:
      // Wine's menu code draws the system-menu button at the start of the caption even where
      // the window shows no icon (a tool window), with the default icon, and leaves it there
      // when the menu closes: the frame is drawn anew over it.
      RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (TControl* control = FindControl(reinterpret_cast<HWND>(lParam))) {
        auto dc = reinterpret_cast<HDC>(wParam);
        // One colour serves for both the text's background and the brush, or the text would stand
        // on patches of another shade. The brush belongs to the system and must not be deleted.
        const int colour = control->BackgroundColour();
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(colour));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(colour));
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Remembered while the control still has the focus, for WM_SETFOCUS to restore on return.
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) focusedControl_ = focus;
      }
      break;
    case WM_SETFOCUS: {
      // The form hands the focus on to the control that had it, or to the first in tab order.
      HWND target = focusedControl_ && IsChild(window, focusedControl_)
                        ? focusedControl_
                        : GetNextDlgTabItem(window, nullptr, FALSE);
      if (target) {
        SetFocus(target);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefaultProc(window, msg, wParam, lParam);
}

// MDI frames and MDI children each need their own default procedure for activation, sizing and
// menus to work. For a frame, clientHandle_ is still null in the messages that arrive before
// CreateMDIClient has finished.
LRESULT TForm::DefaultProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (formStyle_) {
    case TFormStyle::fsMDIForm:
      return DefFrameProcA(window, clientHandle_, msg, wParam, lParam);
    case TFormStyle::fsMDIChild:
      return DefMDIChildProcA(window, msg, wParam, lParam);
    default:
      return DefWindowProcA(window, msg, wParam, lParam);
  }
}
