#pragma once
// The handle owners of the Win32 code: one move-only owner per handle kind, one for handles
// that must go back to where they came from, and a view for a handle that is only borrowed.
// Each gives back what it holds exactly once, whichever way its scope ends.
#include <windows.h>

#include <utility>

// Owns one handle of the kind its traits describe:
//   using Handle = ...;                      the handle type
//   static Handle Empty() noexcept;          the value that holds nothing
//   static void Close(Handle) noexcept;      frees a handle that is not Empty
template <class Traits>
class HandleOwner {
 public:
  using Handle = typename Traits::Handle;

  HandleOwner() noexcept = default;
  explicit HandleOwner(Handle handle) noexcept : handle_(handle) {}
  ~HandleOwner() { Reset(); }
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;
  HandleOwner(HandleOwner&& other) noexcept : handle_(other.Release()) {}
  HandleOwner& operator=(HandleOwner&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Empty(); }

  // Frees the handle held, if any, and holds the one given.
  void Reset(Handle handle = Traits::Empty()) noexcept {
    if (*this) Traits::Close(handle_);
    handle_ = handle;
  }
  // Gives the handle up without freeing it: for a call that takes it over (SetWindowRgn).
  [[nodiscard]] Handle Release() noexcept { return std::exchange(handle_, Traits::Empty()); }

 private:
  Handle handle_ = Traits::Empty();
};

// Owns a handle that is given back to the object it came from: a window's device context to
// its window, a selection's predecessor to its device context. Traits as for HandleOwner, with
//   using Source = ...;                        what the handle came from
//   static void Close(Source, Handle) noexcept;
template <class Traits>
class SourcedHandle {
 public:
  using Source = typename Traits::Source;
  using Handle = typename Traits::Handle;

  SourcedHandle(Source source, Handle handle) noexcept : source_(source), handle_(handle) {}
  ~SourcedHandle() { Reset(); }
  SourcedHandle(const SourcedHandle&) = delete;
  SourcedHandle& operator=(const SourcedHandle&) = delete;
  SourcedHandle(SourcedHandle&& other) noexcept
      : source_(other.source_), handle_(std::exchange(other.handle_, Traits::Empty())) {}
  SourcedHandle& operator=(SourcedHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      source_ = other.source_;
      handle_ = std::exchange(other.handle_, Traits::Empty());
    }
    return *this;
  }

  Handle Get() const noexcept { return handle_; }
  Source From() const noexcept { return source_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Empty(); }

 private:
  void Reset() noexcept {
    if (*this) Traits::Close(source_, std::exchange(handle_, Traits::Empty()));
  }

  Source source_;
  Handle handle_;
};

// A handle borrowed for the length of a call or a scope; the view never frees it.
template <class Handle>
class HandleView {
 public:
  constexpr HandleView() noexcept = default;
  constexpr HandleView(Handle handle) noexcept : handle_(handle) {}
  template <class Traits>
  HandleView(const HandleOwner<Traits>& owner) noexcept : handle_(owner.Get()) {}
  template <class Traits>
  HandleView(const SourcedHandle<Traits>& owner) noexcept : handle_(owner.Get()) {}

  constexpr Handle Get() const noexcept { return handle_; }
  constexpr explicit operator bool() const noexcept { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};

// ---- The kinds ----

// Processes, threads, pipes, events.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept { CloseHandle(handle); }
};
using KernelHandle = HandleOwner<KernelHandleTraits>;

// Files from CreateFile, which reports failure as INVALID_HANDLE_VALUE rather than null.
struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) noexcept { CloseHandle(handle); }
};
using FileHandle = HandleOwner<FileHandleTraits>;

// Libraries from LoadLibrary.
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept { FreeLibrary(handle); }
};
using LoadedModule = HandleOwner<ModuleTraits>;

// Fonts, pens, brushes, bitmaps and regions. Delete one only once no device context has it
// selected: declare its Selection after it.
template <class Object>
struct GdiObjectTraits {
  using Handle = Object;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept { DeleteObject(handle); }
};
template <class Object>
using GdiObject = HandleOwner<GdiObjectTraits<Object>>;

// Device contexts made with CreateCompatibleDC.
struct MemoryDCTraits {
  using Handle = HDC;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle dc) noexcept { DeleteDC(dc); }
};
using MemoryDC = HandleOwner<MemoryDCTraits>;

// A window's device context (GetDC, GetWindowDC), released to the window it came from.
struct WindowDCTraits {
  using Source = HWND;
  using Handle = HDC;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Source window, Handle dc) noexcept { ReleaseDC(window, dc); }
};

// The device context of a window's client area.
class ClientDC : public SourcedHandle<WindowDCTraits> {
 public:
  explicit ClientDC(HWND window) noexcept : SourcedHandle(window, GetDC(window)) {}
};

// The device context of the whole window, frame and caption included.
class WindowDC : public SourcedHandle<WindowDCTraits> {
 public:
  explicit WindowDC(HWND window) noexcept : SourcedHandle(window, GetWindowDC(window)) {}
};

// The object a selection replaced, selected back into its device context.
struct SelectionTraits {
  using Source = HDC;
  using Handle = HGDIOBJ;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Source dc, Handle previous) noexcept { SelectObject(dc, previous); }
};

// An object selected into a device context for one scope.
class Selection : public SourcedHandle<SelectionTraits> {
 public:
  Selection(HDC dc, HGDIOBJ object) noexcept : SourcedHandle(dc, SelectObject(dc, object)) {}
};

// BeginPaint and EndPaint of one WM_PAINT. EndPaint needs the paint's whole record, so this
// scope neither copies nor moves.
class PaintDC {
 public:
  explicit PaintDC(HWND window) noexcept : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDC() {
    if (dc_) EndPaint(window_, &paint_);
  }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;

  HDC Get() const noexcept { return dc_; }
  const PAINTSTRUCT& Paint() const noexcept { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};
