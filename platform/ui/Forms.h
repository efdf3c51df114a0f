#pragma once
// Forms: top-level windows (and MDI children) owned by components, their window created on
// demand and re-created when a style that needs a new window changes.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/ui/Component.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits

enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // The window handle; asking for it creates the window when there is none yet.
  HWND Handle();
  bool HandleAllocated() const;

  TFormBorderStyle BorderStyle() const;
  void SetBorderStyle(TFormBorderStyle style);  // re-creates an existing window
  TBorderIcons BorderIcons() const;
  void SetBorderIcons(TBorderIcons icons);       // re-creates an existing window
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
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);
  void SetClientSize(int width, int height);

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  bool Visible() const;
  void Show();
  void Hide();
  void Close();  // runs OnClose with the close action; the main form then ends the application

  // For an MDI main form (fsMDIForm): its MDI client window.
  HWND ClientHandle() const;

  // Events, bound by the form's layout (a derived form's constructor).
  std::function<void(TObject*)> OnCreate;
  std::function<void(TObject*, TCloseAction&)> OnClose;
  std::function<void(TObject*)> OnDestroy;

 protected:
  // The layout has been built: runs OnCreate under the application's error guard.
  void DoCreate();
};
