#pragma once
// The stand-in moving map's window: answers the stand-in library's messages, logs each call
// (and, when asked, the moment it arrived), and shows the mode, the last fix and the track
// received.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "standin/EventLog.h"
#include "standin/MapState.h"

class MapWindow {
 public:
  // Registers the window class once per process; false when that fails.
  static bool RegisterWindowClass(HINSTANCE instance);

  // Creates and shows the window; Handle() is null when that failed. times, when not null,
  // receives a TimedEvent line for every call logged.
  MapWindow(HINSTANCE instance, EventLog& log, EventLog* times, uint32_t replyDelayMs);
  ~MapWindow();
  MapWindow(const MapWindow&) = delete;
  MapWindow& operator=(const MapWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Logs the event (with the counter reading taken when its message arrived) and answers the
  // library.
  LRESULT Answer(std::string_view event, int64_t arrived);
  void Paint();
  // Draws the status lines from the top; returns the height they take.
  int DrawStatus(HDC dc) const;
  void DrawTrack(HDC dc, PixelArea area) const;
  // A small sky plot of the satellites a receiver's full cycle reports, used ones filled.
  void DrawSky(HDC dc, int centreX, int centreY) const;

  HWND window_ = nullptr;
  EventLog& log_;
  EventLog* times_;
  int64_t countsPerSecond_ = 1;
  uint32_t replyDelayMs_;
  MapState state_;
  bool repaintPending_ = false;
  uint64_t failedWrites_ = 0;
  std::string fault_;
};
