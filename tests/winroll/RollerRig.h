#pragma once
// A shown form carrying a roll-up button, and the mouse as the tests drive it: messages sent
// and posted to the form's window, the way the system delivers a click.
#include <windows.h>

#include <string>
#include <vector>

#include "forms/Forms.h"
#include "winroll/WinRoll.h"

struct RigOptions {
  TFormBorderStyle style = TFormBorderStyle::bsToolWindow;
  TBorderIcons icons = biSystemMenu;
  TFormStyle formStyle = TFormStyle::fsNormal;
  TComponent* owner = nullptr;
  int left = 100;
  int top = 100;
};

class RollerRig {
 public:
  explicit RollerRig(const RigOptions& options = {});
  ~RollerRig();
  RollerRig(const RollerRig&) = delete;
  RollerRig& operator=(const RollerRig&) = delete;

  HWND Window() const { return form->Handle(); }
  // The button's centre and rectangle, in screen coordinates.
  POINT ButtonCentre() const;
  RECT ButtonOnScreen() const;

  // A left-button press in the title bar (or its double-click), sent as the system does.
  LRESULT Press(POINT screen, UINT message = WM_NCLBUTTONDOWN);
  // The mouse moved or released while the window holds the capture: client coordinates.
  void Move(POINT screen);
  void Release(POINT screen);
  // A press on the button and a release over it; the release is queued before the press, as
  // when the user clicks quickly, and the queue is then run.
  void Click(UINT pressMessage = WM_NCLBUTTONDOWN);

  // The window's region as "(left,top,right,bottom)", or "none".
  std::string Region() const;

  TForm* form;
  TWinRoller* roller;
  std::vector<TRollerMode> events;  // what OnRoller was called with
};

// Runs the thread's queue until it is empty.
void Pump();
