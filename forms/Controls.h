#pragma once
// The base of the controls a form holds: a child window of the form, created from one set of
// creation parameters whenever the form's window is (again), keeping its state meanwhile.
#include <windows.h>

#include <string>

#include "forms/Component.h"

class TForm;

struct TControlParams {
  const char* className;
  DWORD style;
  DWORD exStyle;
  int left, top, width, height;
  std::string text;
};

class TControl : public TComponent {
 public:
  // The form owns the control and is its parent. The tab order follows the order of creation.
  TControl(TForm* parent, TControlParams params);
  ~TControl() override;

  TForm* Parent() const { return parent_; }
  HWND Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != nullptr; }

  int Left() const { return params_.left; }
  int Top() const { return params_.top; }
  int Width() const { return params_.width; }
  int Height() const { return params_.height; }
  void SetBounds(int left, int top, int width, int height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 protected:
  std::string ControlText() const;
  void SetControlText(const std::string& text);
  // Keeps a style bit for the next creation; the caller changes a live window itself.
  void SetStyleBit(DWORD bit, bool on);
  // A notification the control sent its form with WM_COMMAND.
  virtual void Command(WORD notification);
  // The system colour (COLOR_...) behind the control's text.
  virtual int BackgroundColour() const { return COLOR_BTNFACE; }
  // The window exists now, with the form's font.
  virtual void HandleCreated() {}

 private:
  friend class TForm;
  void CreateHandle();
  // The form's window, and with it this one, is about to go: keep what the window holds.
  void ParentHandleGoing();

  TForm* parent_;
  TControlParams params_;
  HWND handle_ = nullptr;
  bool enabled_ = true;
};
