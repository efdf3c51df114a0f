/*
 * Wraps the system's BUTTON window class as a form control and turns its click notification into
 * the OnClick event.
 */
#include "forms/Buttons.h"

TBitBtn::TBitBtn(TForm* parent, int left, int top, int width, int height,
                 const std::string& caption)
    : TControl(parent, {"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, left, top, width,
                        height, caption}) {}

void TBitBtn::Command(WORD notification) {
  if (notification == BN_CLICKED && OnClick) OnClick(this);
}
