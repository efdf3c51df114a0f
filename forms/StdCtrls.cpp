/*
 * Builds labels and edit boxes on the system's STATIC and EDIT window classes. A label is measured
 * again whenever its caption is set.
 */
#include "forms/StdCtrls.h"

#include "forms/Forms.h"
#include "platform/win32/HandleOwner.h"

TLabel::TLabel(TForm* parent, int left, int top, int width, int height, const std::string& caption)
    : TControl(parent,
               {"STATIC", WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, left, top, width, height, caption}) {}

void TLabel::SetCaption(const std::string& caption) {
  SetControlText(caption);
  AdjustSize();
}

void TLabel::AdjustSize() {
  // Nothing can be measured before the window exists; HandleCreated makes this call again.
  if (!HandleAllocated()) return;
  SIZE extent = {};
  {
    ClientDC dc(Handle());
    if (!dc) return;
    // A fresh DC holds the system's default font, which would give the wrong extent.
    Selection font(dc.Get(), Parent()->Font().Get());
    const std::string caption = Caption();
    if (!GetTextExtentPoint32A(dc.Get(), caption.c_str(), static_cast<int>(caption.size()),
                               &extent)) {
      return;
    }
  }
  SetBounds(Left(), Top(), extent.cx, extent.cy);
}

TEdit::TEdit(TForm* parent, int left, int top, int width, int height, const std::string& text)
    : TControl(parent, {"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, left,
                        top, width, height, text}) {}

void TEdit::SetReadOnly(bool readOnly) {
  SetStyleBit(ES_READONLY, readOnly);
  // An edit box that already exists changes this state only through the message.
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, readOnly, 0);
}
