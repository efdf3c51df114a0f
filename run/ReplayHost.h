#pragma once
// What the replay run needs of the window that hosts it and of the thread's message queue.
// The main window, the command-line tool and the tests each provide their own.
#include <cstdint>
#include <string>

enum class ReplayButton { Start, Select, Stop, Cancel };

// What a run asks before each line and while it waits: hold, or stop.
class RunControl {
 public:
  virtual ~RunControl() = default;
  virtual bool Paused() = 0;
  virtual bool StopRequested() = 0;
};

class ReplayWindow : public RunControl {
 public:
  virtual void SetPaused(bool paused) = 0;
  virtual void SetStopRequested(bool stop) = 0;
  virtual std::string FileNameText() = 0;  // cFname
  // The delay box's delay in milliseconds (ReplayDelay of its text), read at each use.
  virtual int32_t DelayMs() = 0;                                // cDelay
  virtual void SetStatusText(const std::string& text) = 0;      // cGPSstring
  virtual void SetStopCaption(const std::string& caption) = 0;  // bStop
  virtual void SetButtonEnabled(ReplayButton button, bool enabled) = 0;
  virtual void ShowMessage(const std::string& text) = 0;  // the simple message box
};

class MessagePump {
 public:
  virtual ~MessagePump() = default;
  // Dispatches every pending message of the thread.
  virtual void ProcessMessages() = 0;
  // Blocks until a message may be waiting or `ms` milliseconds have passed, whichever is first.
  virtual void WaitForMessage(uint32_t ms) = 0;
};
