#pragma once
// Virtual time and a recording window for tests of the replay run (the recording moving map is
// the tests' shared one).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "run/Pacing.h"
#include "run/ReplayHost.h"

// A tick counter that moves only when the run waits, with user actions scheduled at virtual
// times; the actions run when the run dispatches messages.
class VirtualTime : public TickCounter, public MessagePump {
 public:
  explicit VirtualTime(uint32_t start = 1000000) : now_(start), start_(start) {}

  uint32_t Now() override { return now_; }
  // Milliseconds since the test began (wraps like the counter).
  uint32_t Elapsed() const { return now_ - start_; }
  // Schedules an action at `ms` after the test began.
  void At(uint32_t ms, std::function<void()> action) { actions_.emplace(ms, std::move(action)); }

  void ProcessMessages() override {
    ++dispatches_;
    while (!actions_.empty() && actions_.begin()->first <= Elapsed()) {
      auto action = std::move(actions_.begin()->second);
      actions_.erase(actions_.begin());
      action();
    }
  }
  void WaitForMessage(uint32_t ms) override {
    uint32_t target = Elapsed() + ms;
    if (!actions_.empty() && actions_.begin()->first < target) target = actions_.begin()->first;
    if (target > Elapsed()) now_ = start_ + target;
  }
  int Dispatches() const { return dispatches_; }
  // Time passing while the run is busy, not waiting (a slow answer of the map, say).
  void Advance(uint32_t ms) { now_ += ms; }

 private:
  uint32_t now_;
  uint32_t start_;
  std::multimap<uint32_t, std::function<void()>> actions_;
  int dispatches_ = 0;
};

struct FakeWindow : ReplayWindow {
  bool paused = false, stopRequested = false;
  std::string fileName, delay = "500", status, stopCaption = "Pause";
  std::map<ReplayButton, bool> enabled = {{ReplayButton::Start, true},
                                          {ReplayButton::Select, true},
                                          {ReplayButton::Stop, false},
                                          {ReplayButton::Cancel, false}};
  std::vector<std::string> messages;
  std::vector<std::string> statusHistory;

  bool Paused() override { return paused; }
  void SetPaused(bool p) override { paused = p; }
  bool StopRequested() override { return stopRequested; }
  void SetStopRequested(bool s) override { stopRequested = s; }
  std::string FileNameText() override { return fileName; }
  int32_t DelayMs() override { return ReplayDelay(delay); }
  void SetStatusText(const std::string& text) override {
    status = text;
    statusHistory.push_back(text);
  }
  void SetStopCaption(const std::string& caption) override { stopCaption = caption; }
  void SetButtonEnabled(ReplayButton button, bool on) override { enabled[button] = on; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
};
