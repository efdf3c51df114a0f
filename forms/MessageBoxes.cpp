#include "forms/MessageBoxes.h"

#include "forms/Application.h"
#include "forms/Screen.h"

namespace {

MessageBoxHandler& CurrentHandler() {
  static MessageBoxHandler handler;
  return handler;
}

// A thread-local CBT hook for the lifetime of one box: the system places a box over its owner,
// so the box is moved to the screen's centre when it is first activated.
class CentringHook {
 public:
  CentringHook() : hook_(SetWindowsHookExA(WH_CBT, &Proc, nullptr, GetCurrentThreadId())) {
    current_ = hook_;
  }
  ~CentringHook() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  CentringHook(const CentringHook&) = delete;
  CentringHook& operator=(const CentringHook&) = delete;

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    HHOOK self = current_;
    if (code == HCBT_ACTIVATE && self) {
      // Only the first activation is the box's own; later ones may be other windows.
      current_ = nullptr;
      HWND box = reinterpret_cast<HWND>(wParam);
      RECT r;
      if (GetWindowRect(box, &r)) {
        int width = r.right - r.left, height = r.bottom - r.top;
        SetWindowPos(box, nullptr, (ScreenWidth() - width) / 2, (ScreenHeight() - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    return CallNextHookEx(self, code, wParam, lParam);
  }

  static inline thread_local HHOOK current_ = nullptr;
  HHOOK hook_;
};

int SystemMessageBox(const MessageBoxRequest& request) {
  if (!request.centreOnScreen) {
    return MessageBoxA(request.owner, request.text.c_str(), request.caption.c_str(), request.flags);
  }
  CentringHook centring;
  return MessageBoxA(request.owner, request.text.c_str(), request.caption.c_str(), request.flags);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

int ShowMessageBox(const MessageBoxRequest& request) {
  if (CurrentHandler()) return CurrentHandler()(request);
  return SystemMessageBox(request);
}

void ShowMessage(const std::string& text) {
  ShowMessageBox({Application->ModalOwner(), text, Application->Title(), MB_OK, true});
}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}
