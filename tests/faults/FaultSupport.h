#pragma once
// What the fault tests share: short tracks, a moving map whose calls are timed, and our programs
// running beside the test while the test does harm.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/HandleOwner.h"
#include "run/MovingMapApi.h"

// A track file: the six header lines, then `points` points a minute apart, each with its own
// time stamp, so that no sentence depends on the clock. `padding` bytes of an unread field
// lengthen every point's line.
std::string ShortTrack(int points, size_t padding = 0);

// The lines of a text, without their "\n".
std::vector<std::string> Lines(const std::string& text);

// Waits, while `process` runs, until `done` holds; checks every few milliseconds for at most
// limitMs. True when `done` held.
bool WaitUntil(const std::function<bool()>& done, HANDLE process, DWORD limitMs);

// A handle on an existing file as another program would hold it: `access` for itself, `share`
// for everyone else. Null when the system refuses; GetLastError then tells why.
KernelHandle OpenAsAnotherProgram(const std::string& path, DWORD access, DWORD share,
                                  DWORD disposition = OPEN_EXISTING);

// Forwards each call to a moving map and notes what it answered and how long it took.
class TimedMap : public MovingMapApi {
 public:
  struct Call {
    std::string name;  // the sentence itself for aqmSendMMstring
    int32_t result;
    std::chrono::milliseconds took;
  };

  explicit TimedMap(MovingMapApi& map) : map_(map) {}

  int32_t APIsetTimeout(int32_t timeout) override;
  int32_t FindAqm() override;
  int32_t StopMM() override;
  int32_t StartMMapi() override;
  int32_t SendMMstring(const char* sentence) override;

  std::vector<Call> calls;
  size_t sentences = 0;
  // Runs after the sentence numbered `sentences` (from 1) was handed over.
  std::function<void()> afterSentence;

 private:
  int32_t Timed(std::string name, const std::function<int32_t()>& call);

  MovingMapApi& map_;
};

// A program of ours started by the test, its standard output and error going to a file.
class ChildProcess {
 public:
  // `commandLine` is quoted as the program needs it; `outputFile`, when given, receives what the
  // program writes to standard output and standard error.
  explicit ChildProcess(std::string commandLine, const std::string& outputFile = "");
  // A program still running is ended: a test that failed halfway leaves nothing behind.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return process_.Get() != nullptr; }
  HANDLE Process() const { return process_.Get(); }
  DWORD Id() const { return id_; }
  bool Running() const;
  // The exit code, or nothing when the program did not end within limitMs.
  std::optional<DWORD> Wait(DWORD limitMs);

 private:
  KernelHandle process_;
  DWORD id_ = 0;
};

// The text in double quotes, as a command line needs a path.
std::string Quoted(const std::string& text);
