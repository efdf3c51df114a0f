#pragma once
// Forms: top-level windows (and MDI children) owned by components, their window created on
// demand and re-created when a style that needs a new window changes.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Component.h"
#include "platform/win32/HandleOwner.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits

enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

enum class TCloseAction { caNone, caHide, caMinimize };

// The window styles (style, extended style) a form's window is created with.
struct FormWindowStyles {
  DWORD style;
  DWORD exStyle;
};
FormWindowStyles StylesOfForm(TFormBorderStyle border, TBorderIcons icons, TFormStyle formStyle);

class TControl;

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // The form whose window this is, or null.
  static TForm* FromHandle(HWND window);

  // The window handle; asking for it creates the window when there is none yet.
  HWND Handle();
  bool HandleAllocated() const;

  TFormBorderStyle BorderStyle() const;
  void SetBorderStyle(TFormBorderStyle style);  // re-creates an existing window
  TBorderIcons BorderIcons() const;
  void SetBorderIcons(TBorderIcons icons);  // re-creates an existing window
  TFormStyle FormStyle() const;
  void SetFormStyle(TFormStyle style);

  // Position and size of the whole window: for a top-level form in screen pixels, for an MDI
  // child relative to the main form's MDI client area.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetBounds(int left, int top, int width, int height);
  void SetClientSize(int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  bool Visible() const;
  void Show();
  void Hide();
  void Close();  // runs OnClose with the close action; the main form then ends the application

  // Whether the window takes files dropped on it from the shell (OnDropFiles then sees them);
  // kept when the window is re-created.
  bool AcceptsFiles() const { return acceptsFiles_; }
  void SetAcceptsFiles(bool accept);

  // For an MDI main form (fsMDIForm): its MDI client window.
  HWND ClientHandle() const;

  // The font every control of the form uses (created with the window).
  HandleView<HFONT> Font() const { return font_; }

  // Events, bound by the form's layout (a derived form's constructor).
  std::function<void(TObject*)> OnCreate;
  std::function<void(TObject*, TCloseAction&)> OnClose;
  std::function<void(TObject*)> OnDestroy;
  // A command from the window's system menu (WM_SYSCOMMAND's wParam): answers whether the form
  // took it; the system carries out those it did not.
  std::function<bool(WPARAM)> OnSystemCommand;
  // Files dropped on the window (see SetAcceptsFiles): their full paths, in the drop's order.
  std::function<void(const std::vector<std::string>&)> OnDropFiles;

 protected:
  // The layout has been built: runs OnCreate under the application's error guard.
  void DoCreate();
  // Marks the form as being destroyed, hides it and runs OnDestroy under the error guard, while
  // the derived form and every control still exist.
  void BeforeDestruction() override;

 private:
  // The window procedure of every form's window: a plain procedure, so that a component can
  // subclass the window and hand messages on to it with CallWindowProc.
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  void CreateHandle();
  void DestroyHandle();
  void RecreateHandle();
  void CreateMDIClient();
  LRESULT WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  TControl* FindControl(HWND window) const;
  RECT WindowRect() const;  // in the coordinates Left and Top use

  HWND handle_ = nullptr;
  HWND clientHandle_ = nullptr;
  HWND focusedControl_ = nullptr;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  RECT bounds_ = {0, 0, 320, 240};  // kept while there is no window
  bool clientSizePending_ = false;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  std::string caption_;
  bool visible_ = false;
  bool tornDown_ = false;
  bool acceptsFiles_ = false;
  GdiObject<HFONT> font_;
};
