#pragma once
// The track file as a sequence of lines. A line ends at CR or CR LF; a lone LF is an ordinary
// byte of the line. The data ends at the physical end of the file or at the first Ctrl-Z, which
// is never consumed. Lines may be of any length; only the first kMaxLineText bytes of a line
// are kept (the fields a replay reads lie far before that), so a file without CR, such as one
// written with LF alone, takes bounded memory. A file saved in UTF-16 is read as its UTF-8 text
// (TextInput).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/TextInput.h"

inline constexpr size_t kMaxLineText = 1024 * 1024;

class TrackLineReader {
 public:
  TrackLineReader();
  ~TrackLineReader();
  TrackLineReader(const TrackLineReader&) = delete;
  TrackLineReader& operator=(const TrackLineReader&) = delete;
  // A reader moved from is closed.
  TrackLineReader(TrackLineReader&& other) noexcept;
  TrackLineReader& operator=(TrackLineReader&& other) noexcept;

  // Opens the file named exactly `path` in place of any file open before. Raises EInOutError,
  // and then whatever was open stays open.
  void Open(const std::string& path);
  // The next line without its line end, which is consumed, cut to kMaxLineText bytes; the empty
  // text at the end of the data.
  std::string ReadLine();
  // The same into `line`, whose buffer a caller reading line after line keeps.
  void ReadLine(std::string& line);
  // True when no character remains before the end of the data.
  bool AtEnd();
  // Raises EInOutError when the operating system refuses; the destructor closes quietly.
  void Close();
  // Asked before each further block of the file is read: when it answers true, the data ends
  // there. An endless input without line ends (a device, a pipe) can then still be stopped.
  void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }

 private:
  // Refills the buffer once it is used up; false at the physical end of the file.
  bool Fill();

  TextInput file_;
  std::unique_ptr<char[]> buffer_;  // given on the first Open
  size_t pos_ = 0;
  size_t end_ = 0;
  bool physicalEnd_ = false;
  std::function<bool()> stop_;
};
