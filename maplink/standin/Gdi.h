#pragma once
// The scopes of one paint: each gives back what it took, in reverse order of taking, when the
// paint ends or throws. The drawing objects themselves are owned by HandleOwner.
#include <windows.h>

#include "maplink/standin/HandleOwner.h"

// Kept out of HandleOwner.h: the main program's window layer has a GdiObject of its own, and a
// test that starts the stand-in map may drive the main window too.
// Pens, brushes and bitmaps.
using GdiObject = HandleOwner<HGDIOBJ, DeleteObject>;
// Device contexts made with CreateCompatibleDC.
using MemoryDc = HandleOwner<HDC, DeleteDC>;

// An object selected into a device context for a while; the previous one goes back at the end,
// before either is freed.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint and EndPaint of one WM_PAINT; the device context is borrowed from the window.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
  ~PaintScope() { EndPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};
