#include "winroll/RollerGeometry.h"

namespace {

bool IsToolCaption(TFormBorderStyle style) {
  return style == TFormBorderStyle::bsToolWindow || style == TFormBorderStyle::bsSizeToolWin;
}

// Distance from the window's right edge to the button's right edge on a normal caption: the
// frame, then the caption buttons the system draws there. A dialog frame never shows the
// minimise/maximise pair, and the help button only appears without that pair.
int NormalCaptionOffset(TFormBorderStyle style, TBorderIcons icons, int frameX,
                        const CaptionMetrics& m) {
  int k = frameX + 2;
  if (icons & biSystemMenu) {
    k += m.cxSize + 2;
    if (style != TFormBorderStyle::bsDialog && (icons & (biMinimize | biMaximize))) {
      k += 2 * m.cxSize - 6;
    } else if (icons & biHelp) {
      k += m.cxSize - 4;
    }
  }
  return k;
}

}  // namespace

RECT ComputeButtonRect(TFormBorderStyle style, TBorderIcons icons, const CaptionMetrics& m) {
  if (IsToolCaption(style)) {
    const bool sizeable = style == TFormBorderStyle::bsSizeToolWin;
    const int frameX = sizeable ? m.cxFrame : m.cxDlgFrame;
    const int frameY = sizeable ? m.cyFrame : m.cyDlgFrame;
    int k = frameX + 2;
    if (icons & biSystemMenu) k += m.cxSmSize + 2;
    return {-k - m.cxSmSize - 3, frameY + 2, -k, frameY + m.cySmSize - 2};
  }
  int frameX = 0;
  int frameY = 0;
  switch (style) {
    case TFormBorderStyle::bsNone:
      return {0, 0, 0, 0};
    case TFormBorderStyle::bsSingle:
      // The single frame is measured with the vertical dialog-frame metric both ways.
      frameX = m.cyDlgFrame;
      frameY = m.cyDlgFrame;
      break;
    case TFormBorderStyle::bsDialog:
      frameX = m.cxFrame;
      frameY = m.cyDlgFrame;
      break;
    default:
      frameX = m.cxFrame;
      frameY = m.cyFrame;
      break;
  }
  const int k = NormalCaptionOffset(style, icons, frameX, m);
  return {-k - m.cxSize - 3, frameY + 2, -k, frameY + m.cySize - 2};
}

int RolledHeight(TFormBorderStyle style, int remainHeight, const CaptionMetrics& m) {
  if (IsToolCaption(style)) return m.cySmCaption + m.cyFrame + 2 + remainHeight;
  return m.cyCaption + m.cyDlgFrame + 3 + remainHeight;
}

RECT ButtonRectInWindow(const RECT& buttonRect, int windowWidth) {
  return {windowWidth + buttonRect.left, buttonRect.top, windowWidth + buttonRect.right,
          buttonRect.bottom};
}
