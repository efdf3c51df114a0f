#include "controller/RunControls.h"

void TogglePause(ReplayWindow& window) {
  window.SetPaused(!window.Paused());
  window.SetStopCaption(window.Paused() ? "Resume" : "Pause");
}

void CancelReplay(ReplayWindow& window) {
  window.SetButtonEnabled(ReplayButton::Stop, false);
  window.SetButtonEnabled(ReplayButton::Cancel, false);
  window.SetButtonEnabled(ReplayButton::Start, true);
  window.SetButtonEnabled(ReplayButton::Select, true);
  window.SetStopRequested(true);
}
