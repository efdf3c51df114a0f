#pragma once
// Owners of the device contexts one paint takes, and of an object's selection into one: each
// gives back what it holds in the way its kind needs, whatever way the paint ends. Drawing
// objects themselves are held by the platform's GdiObject.
#include <windows.h>

#include <utility>

#include "platform/ui/GdiObject.h"

// A handle given back by a call that may also need where it came from: a window's device
// context goes back to its window, a selection's predecessor back into its context.
template <class Source, class Handle, auto GiveBack>
class ScopedHandle {
 public:
  ScopedHandle(Source source, Handle handle) noexcept : source_(source), handle_(handle) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept
      : source_(other.source_), handle_(std::exchange(other.handle_, nullptr)) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      source_ = other.source_;
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }

 private:
  void Reset() noexcept {
    if (handle_) GiveBack(source_, std::exchange(handle_, nullptr));
  }

  Source source_;
  Handle handle_;
};

inline void GiveBackWindowDC(HWND window, HDC dc) { ReleaseDC(window, dc); }
inline void SelectBack(HDC dc, HGDIOBJ previous) { SelectObject(dc, previous); }
inline void DeleteMemoryDC(HDC /*compatibleWith*/, HDC dc) { DeleteDC(dc); }

// A memory device context made compatible with another (CreateCompatibleDC).
class MemoryDC : public ScopedHandle<HDC, HDC, &DeleteMemoryDC> {
 public:
  explicit MemoryDC(HDC compatibleWith) noexcept
      : ScopedHandle(compatibleWith, CreateCompatibleDC(compatibleWith)) {}
};

// The device context of a whole window (GetWindowDC), released to the window it came from.
class WindowDC : public ScopedHandle<HWND, HDC, &GiveBackWindowDC> {
 public:
  explicit WindowDC(HWND window) noexcept : ScopedHandle(window, GetWindowDC(window)) {}
};

// An object selected into a context for one scope. The context's previous object goes back at
// the end, so that the selected one can then be deleted: declare it after the object's owner.
class Selection : public ScopedHandle<HDC, HGDIOBJ, &SelectBack> {
 public:
  Selection(HDC dc, HGDIOBJ object) noexcept : ScopedHandle(dc, SelectObject(dc, object)) {}
};
