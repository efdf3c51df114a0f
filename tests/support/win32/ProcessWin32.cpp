/*
 * Starts a child with CreateProcessA and follows it through its process handle. The constructor
 * opens the named files as inheritable handles, passes them on as standard streams and closes its
 * own copies on return. native_ is set only after a successful start and holds the process handle
 * until the object goes, so the exit code can be asked for repeatedly.
 */
#include <windows.h>

#include "tests/support/CommandLine.h"
#include "tests/support/Process.h"

namespace {

// An inheritable handle on a file for one of the child's standard streams; closed again once the
// child has its own copy.
class StreamFile {
 public:
  StreamFile(const std::string& path, bool forReading) {
    if (path.empty()) return;
    // Without TRUE here the child could not inherit the handle, even with inheritance switched on
    // in CreateProcessA.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    handle_ = CreateFileA(
        path.c_str(), forReading ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inheritable, forReading ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~StreamFile() {
    if (Opened()) CloseHandle(handle_);
  }
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;

  // There are two ways of not being open: null when no file was asked for, INVALID_HANDLE_VALUE
  // when CreateFileA failed.
  bool Opened() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return Opened() ? handle_ : nullptr; }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace

// Owns the process handle: a copy would close it twice.
struct ChildProcess::Native {
  ~Native() { CloseHandle(process); }
  HANDLE process;
  DWORD id;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ProcessStreams& streams) {
  StreamFile input(streams.input, true);
  StreamFile output(streams.output, false);
  // Standard output and error into one file share one handle, so that neither overwrites the
  // other.
  const bool shared = !streams.error.empty() && streams.error == streams.output;
  StreamFile error(shared ? "" : streams.error, false);
  // A named file that cannot be opened stops the start, so the child never runs with a stream
  // other than the one asked for.
  if ((!streams.input.empty() && !input.Opened()) ||
      (!streams.output.empty() && !output.Opened()) ||
      (!streams.error.empty() && !shared && !error.Opened())) {
    return;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  const bool redirected = input.Opened() || output.Opened() || error.Opened();
  if (redirected) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    // STARTF_USESTDHANDLES replaces all three streams at once, so output or error without a file
    // is given the test's own handle.
    startup.hStdOutput = output.Opened() ? output.Get() : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = shared           ? output.Get()
                        : error.Opened() ? error.Get()
                                         : GetStdHandle(STD_ERROR_HANDLE);
  }
  std::string commandLine = WindowsCommandLine(program, arguments);
  PROCESS_INFORMATION info{};
  // With no application name, the program is taken from the start of the command line, which must
  // be a writable buffer. Handles are inherited only when a stream is redirected.
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, redirected, 0, nullptr,
                      nullptr, &startup, &info)) {
    return;
  }
  // Closing the thread handle does not end the thread; the process handle passes to Native.
  CloseHandle(info.hThread);
  native_.reset(new Native{info.hProcess, info.dwProcessId});
}

ChildProcess::~ChildProcess() {
  if (Running()) Kill();
}

bool ChildProcess::Started() const { return native_ != nullptr; }

unsigned long ChildProcess::Id() const { return native_ ? native_->id : 0; }

bool ChildProcess::Running() {
  // A process handle becomes signalled when the process ends, so a time-out at 0 ms means it still
  // runs.
  return Started() && WaitForSingleObject(native_->process, 0) == WAIT_TIMEOUT;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (!Started()) return std::nullopt;
  if (WaitForSingleObject(native_->process, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(native_->process, &exitCode);
  return static_cast<int>(exitCode);
}

void ChildProcess::Kill() {
  if (!Started()) return;
  // 99 becomes the exit code of a child that was still running. TerminateProcess does not wait for
  // the end, so the next line does, for at most 5 seconds.
  TerminateProcess(native_->process, 99);
  WaitForSingleObject(native_->process, 5000);
}
