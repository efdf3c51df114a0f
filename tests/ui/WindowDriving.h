#pragma once
// What the window's tests share: a track file's text, and the window driven as a user drives it
// (a button clicked, a system-menu item chosen, whether an item is checked).
#include <windows.h>

#include <string>

#include "ui/Unit1.h"

// A track file of `points` points `secondsApart` apart, going north by `latitudeStep` degrees a
// point, with the six header lines.
inline std::string TrackText(int points, int secondsApart = 60, double latitudeStep = 0.01) {
  std::string text = "Test track\r\nDatum: WGS 84\r\nAltitude: feet\r\nName\r\nNote\r\nColumns\r\n";
  for (int i = 0; i < points; ++i) {
    text += std::to_string(47.1 + i * latitudeStep) + ",8.5,0,1500," +
            std::to_string(45000.5 + i * secondsApart / 86400.0) + "\r\n";
  }
  return text;
}

inline void Click(TBitBtn* button) { SendMessageA(button->Handle(), BM_CLICK, 0, 0); }

inline void SystemCommand(UINT id) { SendMessageA(Form1->Handle(), WM_SYSCOMMAND, id, 0); }

inline bool Checked(UINT id) {
  return GetMenuState(GetSystemMenu(Form1->Handle(), FALSE), id, MF_BYCOMMAND) & MF_CHECKED;
}
