/*
 * Builds track text and splits logs for the fault tests, polls a condition beside a running child
 * process, and opens files with chosen sharing.
 */
#include "tests/faults/FaultSupport.h"

#include <chrono>
#include <sstream>

std::string ShortTrack(int points, size_t padding) {
  std::string text = "Fault track\r\nWGS 84\r\nAltitude is in feet\r\nName\r\nNote\r\nFields\r\n";
  for (int i = 0; i < points; ++i) {
    // A day has 1440 minutes, so i / 1440.0 steps one minute: point 1 gets 45000.500694.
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
  // A closing "\n" adds no empty line: "a\nb\n" gives two lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool WaitUntil(const std::function<bool()>& done, ChildProcess& process, DWORD limitMs) {
  constexpr std::chrono::milliseconds kStep(20);
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to zero.
    if (GetTickCount() - start >= limitMs) return false;
    // Waiting on the process rather than sleeping: once it has ended nothing more will change.
    if (!process.Started() || process.Wait(kStep)) return done();
  }
  return true;
}

KernelHandle OpenAsAnotherProgram(const std::string& path, DWORD access, DWORD share,
                                  DWORD disposition) {
  HANDLE file = CreateFileA(path.c_str(), access, share, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileA reports failure as INVALID_HANDLE_VALUE, which is not null, while callers test for
  // null.
  return KernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}
