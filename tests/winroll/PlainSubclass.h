#pragma once
// A window procedure put on a window the plain way (SetWindowLongPtr), as other code subclasses
// a window: it hands every message on, counts them, and notes what it finds at the window's last
// message. Each Slot is a procedure of its own, so that two can sit on one window.
#include <windows.h>

#include <set>
#include <string>

// The names of the window's properties (atoms as "#number").
inline std::set<std::string> PropertyNames(HWND window) {
  std::set<std::string> names;
  EnumPropsExA(
      window,
      [](HWND, LPSTR name, HANDLE, ULONG_PTR context) -> BOOL {
        auto& found = *reinterpret_cast<std::set<std::string>*>(context);
        const auto value = reinterpret_cast<ULONG_PTR>(name);
        found.insert(HIWORD(value) ? std::string(name) : "#" + std::to_string(value));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&names));
  return names;
}

template <int Slot>
class PlainSubclass {
 public:
  explicit PlainSubclass(HWND window) : propertiesBefore(PropertyNames(window)), window_(window) {
    self_ = this;
    next_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~PlainSubclass() {
    Remove();
    self_ = nullptr;
  }
  PlainSubclass(const PlainSubclass&) = delete;
  PlainSubclass& operator=(const PlainSubclass&) = delete;

  bool IsCurrent() const {
    return window_ && GetWindowLongPtrA(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Proc);
  }
  // Puts the procedure it replaced back; only while it is the window's own, as a careful
  // subclasser does.
  void Remove() {
    if (IsCurrent()) SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
    window_ = nullptr;
  }

  int messages = 0;
  const std::set<std::string> propertiesBefore;  // when it was put on the window
  // At WM_NCDESTROY, before handing it on:
  bool currentAtEnd = false;
  std::set<std::string> propertiesAtEnd;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    PlainSubclass& self = *self_;
    ++self.messages;
    const WNDPROC next = self.next_;
    if (msg == WM_NCDESTROY) {
      self.currentAtEnd = self.IsCurrent();
      self.propertiesAtEnd = PropertyNames(window);
      self.window_ = nullptr;
    }
    return CallWindowProcA(next, window, msg, wParam, lParam);
  }

  static inline PlainSubclass* self_ = nullptr;
  HWND window_;
  WNDPROC next_ = nullptr;
};
