#pragma once
// Another program started by a test: an argument vector, no shell in between, on every system.
// Its standard streams may come from and go to files; it can be waited for with a limit and
// ended.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ProcessStreams {
  std::string input;   // a file standard input reads; none when empty
  std::string output;  // a file standard output replaces; inherited when empty
  std::string error;   // likewise standard error; may be the same file as output
};

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const ProcessStreams& streams = {});
  // A program still running is ended: a test that failed halfway leaves nothing behind.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const;
  // The system's process id; 0 when the program did not start.
  unsigned long Id() const;
  bool Running();
  // The exit code, or nothing when the program did not end within `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // Ends the program at once (exit code 99 where the system lets us choose) and waits for it.
  void Kill();

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};

struct ProcessResult {
  int exitCode = -1;  // -1 when the program did not start, was killed by a signal or timed out
  bool timedOut = false;
  std::string out;
  std::string err;
};

struct RunOptions {
  std::optional<std::string> input;  // the bytes standard input reads
  std::chrono::milliseconds limit{60000};
};

// Runs a program to its end and collects what it wrote; one that takes longer than the limit is
// ended.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const RunOptions& options = {});
