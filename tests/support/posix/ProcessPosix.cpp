/*
 * Starts a child with posix_spawnp and follows it to its end by polling waitpid. native_ stays
 * empty when the start fails, and the other methods then answer as for no process. Whichever of
 * Wait, Running and Kill reaps the child stores an exit code, and later calls use that instead of
 * asking the system again.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "tests/support/Process.h"

extern char** environ;

struct ChildProcess::Native {
  pid_t pid;
  std::optional<int> exitCode;  // once reaped, the process id is no longer ours to ask
};

namespace {

// Standard input, output and error of the child come from the named files; the test's own
// streams stay where no file is named.
class StreamActions {
 public:
  explicit StreamActions(const ProcessStreams& streams) {
    posix_spawn_file_actions_init(&actions_);
    if (!streams.input.empty()) {
      posix_spawn_file_actions_addopen(&actions_, 0, streams.input.c_str(), O_RDONLY, 0);
    }
    const int writing = O_WRONLY | O_CREAT | O_TRUNC;
    if (!streams.output.empty()) {
      posix_spawn_file_actions_addopen(&actions_, 1, streams.output.c_str(), writing, 0644);
    }
    // The actions run in the order they were added, so descriptor 1 is already the file here.
    // Duplicating it gives both streams one file offset; a second open would truncate the file and
    // write over the output from the start.
    if (!streams.error.empty() && streams.error == streams.output) {
      posix_spawn_file_actions_adddup2(&actions_, 1, 2);
    } else if (!streams.error.empty()) {
      posix_spawn_file_actions_addopen(&actions_, 2, streams.error.c_str(), writing, 0644);
    }
  }
  ~StreamActions() { posix_spawn_file_actions_destroy(&actions_); }
  StreamActions(const StreamActions&) = delete;
  StreamActions& operator=(const StreamActions&) = delete;

  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ProcessStreams& streams) {
  std::vector<char*> argv;
  // posix_spawnp wants char* but leaves the strings alone. The pointers borrow from program and
  // arguments, which outlive the call; the list must end in a null pointer.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  StreamActions actions(streams);
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0)
    return;
  native_.reset(new Native{pid, std::nullopt});
}

ChildProcess::~ChildProcess() {
  if (Running()) Kill();
}

bool ChildProcess::Started() const { return native_ != nullptr; }

unsigned long ChildProcess::Id() const {
  return native_ ? static_cast<unsigned long>(native_->pid) : 0;
}

// A look with side effects: if the child has ended, Wait(0) reaps it here and keeps the exit code
// for later calls.
bool ChildProcess::Running() {
  return Started() && !native_->exitCode && !Wait(std::chrono::milliseconds(0));
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (!Started()) return std::nullopt;
  if (native_->exitCode) return native_->exitCode;
  // waitpid has no time-out: look every few milliseconds until the limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (waitpid(native_->pid, &status, WNOHANG) == native_->pid) {
      // A child ended by a signal has no exit status and is given -1.
      native_->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return native_->exitCode;
    }
    // Checked after the look, so a limit of 0 still asks once and returns without sleeping.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ChildProcess::Kill() {
  if (!Started() || native_->exitCode) return;
  // SIGKILL cannot be caught, so the blocking waitpid below needs no limit; it also keeps the
  // child from staying behind as a zombie.
  kill(native_->pid, SIGKILL);
  int status = 0;
  waitpid(native_->pid, &status, 0);
  native_->exitCode = -1;
}
