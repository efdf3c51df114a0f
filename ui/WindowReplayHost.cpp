/*
 * Passes the replay run's calls straight on to the form's flags and controls. Nothing is cached
 * here: the form's own handlers set the same two flags, so the run sees their change at its next
 * call.
 */
#include "ui/WindowReplayHost.h"

#include "forms/MessageBoxes.h"
#include "run/Pacing.h"
#include "ui/Unit1.h"

bool WindowReplayHost::Paused() { return form_.Paused; }
void WindowReplayHost::SetPaused(bool paused) { form_.Paused = paused; }
bool WindowReplayHost::StopRequested() { return form_.StopRequested; }
void WindowReplayHost::SetStopRequested(bool stop) { form_.StopRequested = stop; }
std::string WindowReplayHost::FileNameText() { return form_.cFname->Text(); }
// Converted afresh from the box's text at each call, so an edit counts from the next one.
int32_t WindowReplayHost::DelayMs() { return ReplayDelay(form_.cDelay->Text()); }
void WindowReplayHost::SetStatusText(const std::string& text) { form_.cGPSstring->SetText(text); }
void WindowReplayHost::SetStopCaption(const std::string& caption) {
  form_.bStop->SetCaption(caption);
}

void WindowReplayHost::SetButtonEnabled(ReplayButton button, bool enabled) {
  switch (button) {
    case ReplayButton::Start:
      form_.bStart->SetEnabled(enabled);
      break;
    case ReplayButton::Select:
      form_.bSelect->SetEnabled(enabled);
      break;
    case ReplayButton::Stop:
      form_.bStop->SetEnabled(enabled);
      break;
    case ReplayButton::Cancel:
      form_.bCancel->SetEnabled(enabled);
      break;
  }
}

// The leading :: picks the free function; without it this method would call itself endlessly.
void WindowReplayHost::ShowMessage(const std::string& text) { ::ShowMessage(text); }
