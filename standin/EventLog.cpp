#include "standin/EventLog.h"

EventLog::EventLog(const std::string& path) : path_(path) {
  // Append-only access puts every write at the end, even with a second map appending to the
  // same file; readers may open it while the map runs.
  file_.Reset(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) openError_ = GetLastError();
}

bool EventLog::Write(std::string_view line) {
  if (!IsOpen()) return false;
  // One write per line and no buffer of our own: each line is in the file, whole, as soon as
  // the call that caused it is answered.
  std::string text(line);
  text += '\n';
  DWORD written = 0;
  return WriteFile(file_.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}
