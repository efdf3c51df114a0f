#pragma once
// Where the roll-up button sits on a caption and how tall the rolled-up window stays: plain
// functions of the form's styles and the system metrics.
#include <windows.h>

#include "forms/Forms.h"
#include "winroll/CaptionMetrics.h"

// The button's place beside the caption buttons: x counted from the window's right edge (Left
// and Right are negative, so a change of width alone keeps it in place), y from the window's
// top. Empty for a form without a border.
RECT ComputeButtonRect(TFormBorderStyle style, TBorderIcons icons, const CaptionMetrics& metrics);

// Height in pixels of the part of the window left visible when it is rolled up.
int RolledHeight(TFormBorderStyle style, int remainHeight, const CaptionMetrics& metrics);

// The button in window coordinates, for a window of that width.
RECT ButtonRectInWindow(const RECT& buttonRect, int windowWidth);
