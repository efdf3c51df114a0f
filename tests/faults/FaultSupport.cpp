#include "tests/faults/FaultSupport.h"

#include <sstream>

std::string ShortTrack(int points, size_t padding) {
  std::string text = "Fault track\r\nWGS 84\r\nAltitude is in feet\r\nName\r\nNote\r\nFields\r\n";
  for (int i = 0; i < points; ++i) {
    text += std::to_string(47.1 + i * 0.001) + "," + std::to_string(8.5 + i * 0.001) + ",0," +
            std::to_string(1500 + i) + "," + std::to_string(45000.5 + i / 1440.0);
    if (padding > 0) text += ",,," + std::string(padding, 'p');
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool WaitUntil(const std::function<bool()>& done, HANDLE process, DWORD limitMs) {
  constexpr DWORD kStepMs = 20;
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= limitMs) return false;
    // Waiting on the process rather than sleeping: once it has ended nothing more will change.
    if (WaitForSingleObject(process, kStepMs) != WAIT_TIMEOUT) return done();
  }
  return true;
}

KernelHandle OpenAsAnotherProgram(const std::string& path, DWORD access, DWORD share,
                                  DWORD disposition) {
  HANDLE file = CreateFileA(path.c_str(), access, share, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return KernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

int32_t TimedMap::Timed(std::string name, const std::function<int32_t()>& call) {
  auto start = std::chrono::steady_clock::now();
  int32_t result = call();
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  calls.push_back({std::move(name), result, took});
  return result;
}

int32_t TimedMap::APIsetTimeout(int32_t timeout) {
  return Timed("APIsetTimeout", [&] { return map_.APIsetTimeout(timeout); });
}

int32_t TimedMap::FindAqm() {
  return Timed("FindAqm", [&] { return map_.FindAqm(); });
}

int32_t TimedMap::StopMM() {
  return Timed("StopMM", [&] { return map_.StopMM(); });
}

int32_t TimedMap::StartMMapi() {
  return Timed("StartMMapi", [&] { return map_.StartMMapi(); });
}

int32_t TimedMap::SendMMstring(const char* sentence) {
  int32_t result = Timed(sentence, [&] { return map_.SendMMstring(sentence); });
  ++sentences;
  if (afterSentence) afterSentence();
  return result;
}

ChildProcess::ChildProcess(std::string commandLine, const std::string& outputFile) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  KernelHandle output;
  if (!outputFile.empty()) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    output = KernelHandle(file);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
  }
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, output.Get() != nullptr, 0,
                      nullptr, nullptr, &startup, &info)) {
    return;
  }
  process_ = KernelHandle(info.hProcess);
  KernelHandle thread(info.hThread);
  id_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (Running()) {
    TerminateProcess(process_.Get(), 99);
    WaitForSingleObject(process_.Get(), 5000);
  }
}

bool ChildProcess::Running() const {
  return Started() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ChildProcess::Wait(DWORD limitMs) {
  if (!Started() || WaitForSingleObject(process_.Get(), limitMs) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process_.Get(), &exitCode);
  return exitCode;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
