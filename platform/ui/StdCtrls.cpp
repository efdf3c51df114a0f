/*
 * Builds the label and edit controls by passing TControl a window class, styles and bounds. Calls
 * that need a live window check for its handle first, so they can be made before it exists.
 */
#include "platform/ui/StdCtrls.h"

#include "platform/ui/Forms.h"

TLabel::TLabel(TForm* parent, int left, int top, int width, int height, const std::string& caption)
    : TControl(parent,
               {"STATIC", WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, left, top, width, height, caption}) {}

void TLabel::SetCaption(const std::string& caption) {
  SetControlText(caption);
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!HandleAllocated()) return;
  HDC dc = GetDC(Handle());
  if (!dc) return;
  // The extent depends on the selected font, so the form's font goes in before measuring, and the
  // previous object goes back before the DC is released.
  HGDIOBJ previous = SelectObject(dc, Parent()->Font());
  const std::string caption = Caption();
  SIZE extent = {};
  const bool measured =
      GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(Handle(), dc);
  if (measured) SetBounds(Left(), Top(), extent.cx, extent.cy);
}

TEdit::TEdit(TForm* parent, int left, int top, int width, int height, const std::string& text)
    : TControl(parent, {"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, left,
                        top, width, height, text}) {}

bool TEdit::ReadOnly() const { return HasStyle(ES_READONLY); }

void TEdit::SetReadOnly(bool readOnly) {
  SetStyleBit(ES_READONLY, readOnly);
  // Changing the style bit does not switch an existing edit window; this message does.
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, readOnly, 0);
}
