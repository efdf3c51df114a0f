#pragma once
// A text file as a sequence of lines, for the line-based formats (NMEA logs, CSV). A line ends at
// CR LF, LF or CR, whichever the file uses. At most kMaxTextLine bytes of a line are kept (the
// rest is passed over and the line marked cut), so a file without line ends takes bounded
// memory. The file is read in blocks; a line is handed out as a view into the block, without a
// copy. A file saved in UTF-16 is read as its UTF-8 text (TextInput).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/TextInput.h"

inline constexpr size_t kMaxTextLine = 64 * 1024;

class TextLines {
 public:
  // Opens the file; raises EInOutError when it cannot. `stopRequested` is asked before each
  // further block is read: when it answers true, the data ends there.
  explicit TextLines(const std::string& path, std::function<bool()> stopRequested = {});

  // The next line without its line end into `line` (valid until the next call); false at the
  // end of the data. `cut` tells whether the line was longer than kMaxTextLine.
  bool ReadLine(std::string_view& line, bool& cut);
  // The number of the line ReadLine gave last, from 1.
  int64_t LineNumber() const { return lineNumber_; }
  // Whether the line ReadLine gave last had its line end: false for a last line that runs to the
  // end of the data (a log cut short, or ended by the stop).
  bool LineEnded() const { return lineEnded_; }
  bool AtEnd();
  // Raises EInOutError when the operating system refuses; the destructor closes quietly.
  void Close() { file_.Close(); }

 private:
  // Moves what is left to the front and reads another block after it; false when nothing came.
  bool Fill();
  // The rest of ReadLine for a line longer than is kept.
  bool ReadCutLine(std::string_view& line, bool& cut);

  TextInput file_;
  std::function<bool()> stopRequested_;
  std::unique_ptr<char[]> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool physicalEnd_ = false;
  bool skipLf_ = false;  // the last line ended in a CR: an LF right after it belongs to it
  int64_t lineNumber_ = 0;
  bool lineEnded_ = true;
};
