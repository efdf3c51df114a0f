// The track file reader on arbitrary bytes, line by line against a plain reading of the same
// bytes: lines end at CR or CR LF and keep at most kMaxLineText bytes, the data ends at the first
// Ctrl-Z, and after the end ReadLine keeps giving the empty text.
//
// Control byte: bit 7 puts a filler of just under 64 KiB in front, so that the fuzz bytes fall
// across the end of the reader's first buffer, where a CR LF or a Ctrl-Z can be split; bits 0-5
// set how far under; bit 6 asks AtEnd before every ReadLine rather than only at the end.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ScratchFile.h"
#include "trackfile/TrackLineReader.h"

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kCtrlZ = 26;
constexpr size_t kReaderBuffer = 64 * 1024;

std::vector<std::string> PlainLines(std::string_view bytes) {
  const std::string_view data = bytes.substr(0, bytes.find(kCtrlZ));
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < data.size()) {
    const size_t cr = data.find(kCR, i);
    if (cr == std::string_view::npos) {
      lines.emplace_back(data.substr(i, kMaxLineText));
      break;
    }
    lines.emplace_back(data.substr(i, std::min(cr - i, kMaxLineText)));
    i = cr + 1;
    if (i < data.size() && data[i] == kLF) ++i;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile file;
  FuzzBytes input(data, size);
  const auto control = input.Take<uint8_t>();
  std::string bytes;
  if (control & 0x80) bytes.assign(kReaderBuffer - (control & 0x3F), 'x');
  bytes.append(input.Rest());
  const bool askAtEndEachTime = control & 0x40;
  // A file that begins with a UTF-16 byte-order mark is read as its text, decoded (TextInput's
  // own tests): the plain reading here is of single bytes.
  if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) return 0;
  file.Write(bytes);

  const std::vector<std::string> expected = PlainLines(bytes);
  TrackLineReader reader;
  reader.Open(file.Path());
  for (size_t k = 0; k < expected.size(); ++k) {
    if (askAtEndEachTime) FUZZ_CHECK(!reader.AtEnd(), "at end before line " + std::to_string(k));
    const std::string line = reader.ReadLine();
    FUZZ_CHECK(line == expected[k], "line " + std::to_string(k) + ": " + Printable(line) +
                                        " instead of " + Printable(expected[k]));
    FUZZ_CHECK(line.find(kCR) == std::string::npos, Printable(line));
    FUZZ_CHECK(line.find(kCtrlZ) == std::string::npos, Printable(line));
  }
  FUZZ_CHECK(reader.AtEnd(), "not at end after " + std::to_string(expected.size()) + " lines");
  for (int again = 0; again < 2; ++again) {
    const std::string line = reader.ReadLine();
    FUZZ_CHECK(line.empty(), "after the end: " + Printable(line));
    FUZZ_CHECK(reader.AtEnd(), "");
  }
  reader.Close();
  return 0;
}
