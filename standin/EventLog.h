#pragma once
// The stand-in moving map's log: one line per call it receives, appended as it happens, so a
// test or a user can read what arrived while the map still runs.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/win32/HandleOwner.h"

class EventLog {
 public:
  // Opens (or creates) the file for appending; see IsOpen and OpenError.
  explicit EventLog(const std::string& path);

  bool IsOpen() const { return static_cast<bool>(file_); }
  DWORD OpenError() const { return openError_; }
  const std::string& Path() const { return path_; }

  // Appends the text and a "\n" in one write; false when the write failed.
  bool Write(std::string_view line);

 private:
  std::string path_;
  FileHandle file_;
  DWORD openError_ = 0;
};
