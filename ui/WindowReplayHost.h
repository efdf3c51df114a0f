#pragma once
// The main window as the replay run sees it: its flags, the texts of its boxes, its buttons and
// the simple message box.
#include "run/ReplayHost.h"

class TForm1;

class WindowReplayHost : public ReplayWindow {
 public:
  explicit WindowReplayHost(TForm1& form) : form_(form) {}

  bool Paused() override;
  void SetPaused(bool paused) override;
  bool StopRequested() override;
  void SetStopRequested(bool stop) override;
  std::string FileNameText() override;
  int32_t DelayMs() override;
  void SetStatusText(const std::string& text) override;
  void SetStopCaption(const std::string& caption) override;
  void SetButtonEnabled(ReplayButton button, bool enabled) override;
  void ShowMessage(const std::string& text) override;

 private:
  TForm1& form_;
};
