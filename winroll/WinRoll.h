#pragma once
// TWinRoller: a button in the owner form's title bar that rolls the form up to its caption and
// down again. It subclasses the form's window, paints the button into the non-client area and
// gives the window a rectangular region while it is rolled up.
#include <windows.h>

#include <functional>

#include "forms/Application.h"
#include "forms/Component.h"
#include "forms/Forms.h"
#include "platform/Exceptions.h"
#include "platform/win32/HandleOwner.h"
#include "winroll/RollerArrows.h"

enum TRollerMode { rmDown = 0, rmUp = 1 };

using TRollerNotifyEvent = std::function<void(TObject* Sender, TRollerMode mode)>;

// The owner of a TWinRoller is missing or is not a form.
class EOwnerError : public Exception {
 public:
  using Exception::Exception;
};

// Private messages of the component, in the application range.
constexpr UINT RM_PAINTBUTTON = WM_USER + 2000;
constexpr UINT RM_PAINTEDGE = WM_USER + 2001;
constexpr UINT RM_REHOOK = WM_USER + 2002;
constexpr UINT RM_PRESS = WM_USER + 2003;

class TWinRoller : public TComponent, private TApplicationHook {
 public:
  // Attaches at once to the owner form's window; raises EOwnerError, leaving the owner
  // untouched, when the owner is not a form.
  explicit TWinRoller(TComponent* owner);
  ~TWinRoller() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  int RemainHeight() const { return remainHeight_; }
  void SetRemainHeight(int value);
  // True while the window is rolled up. Setting it rolls, but only while Enabled.
  bool Roller() const { return roller_; }
  void SetRoller(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  const TRollerNotifyEvent& OnRoller() const { return onRoller_; }
  void SetOnRoller(TRollerNotifyEvent handler) { onRoller_ = std::move(handler); }

 private:
  enum class Ink { Black, White, Shadow };

  static LRESULT CALLBACK BoundWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

  TForm& OwnerForm() const;
  void Hook();
  void Unhook();
  // lastMessage: the window is at WM_NCDESTROY, and nothing calls its procedures after.
  void Unhook(bool lastMessage);
  bool ApplicationHook(TMessage& message) override;
  void ComputeButtonRect();
  int RolledHeight() const;
  void ApplyRolledRegion();
  RECT ButtonInWindow() const;
  void PaintButton();
  void DrawArrow(HandleView<HDC> dc, int width, int height, ArrowDirection direction, int offset,
                 Ink ink) const;
  void PaintEdge();
  void PaintNonClient(TMessage& message);
  bool PointOnButton(const TMessage& message, bool clientCoordinates) const;
  void OwnerWindowProc(TMessage& message);
  void PassOn(TMessage& message);

  WNDPROC oldWindowProc_ = nullptr;
  WNDPROC hookedWindowProc_ = nullptr;
  bool enabled_ = false;
  TRollerNotifyEvent onRoller_;
  bool roller_ = false;
  bool visible_ = true;
  int remainHeight_ = 0;
  RECT buttonRect_{};
  bool pressed_ = false;
  bool tracking_ = false;
  bool unhooked_ = true;
  HWND ownerWindow_ = nullptr;
};
