#include "formats/XmlFault.h"

#include <filesystem>
#include <fstream>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The tail this much of the file is enough to hold its root's end tag and a few comments after it.
constexpr std::streamoff kTailBytes = 4096;

// Whether the text ends with the root's end tag ("</root>", "</prefix:root >"), comments and
// processing instructions after it aside.
bool EndsWithEndTag(std::string_view tail, std::string_view root) {
  for (;;) {
    while (!tail.empty() && IsBlank(tail.back())) tail.remove_suffix(1);
    const bool comment = tail.size() >= 3 && tail.substr(tail.size() - 3) == "-->";
    const bool instruction = tail.size() >= 2 && tail.substr(tail.size() - 2) == "?>";
    if (!comment && !instruction) break;
    const size_t start = tail.rfind(comment ? "<!--" : "<?");
    if (start == std::string_view::npos) return false;
    tail = tail.substr(0, start);
  }
  if (tail.empty() || tail.back() != '>') return false;
  tail.remove_suffix(1);
  while (!tail.empty() && IsBlank(tail.back())) tail.remove_suffix(1);
  if (tail.size() < root.size() || tail.substr(tail.size() - root.size()) != root) return false;
  tail.remove_suffix(root.size());
  if (!tail.empty() && tail.back() == ':') {
    while (!tail.empty() && tail.back() != '/' && tail.back() != '<' && !IsBlank(tail.back()))
      tail.remove_suffix(1);
  }
  return tail.size() >= 2 && tail.substr(tail.size() - 2) == "</";
}

}  // namespace

std::string XmlFaultWords(const std::string& path, const std::string& message,
                          std::string_view root) {
  // "PATH:LINE:COLUMN: what": the line of the fault.
  if (message.compare(0, path.size() + 1, path + ":") != 0) return message;
  const size_t lineAt = path.size() + 1;
  const size_t lineEnd = message.find(':', lineAt);
  const size_t columnEnd = lineEnd == std::string::npos ? lineEnd : message.find(": ", lineEnd + 1);
  if (columnEnd == std::string::npos || lineEnd == lineAt) return message;
  long long faultLine = 0;
  for (size_t i = lineAt; i < lineEnd; ++i) {
    if (message[i] < '0' || message[i] > '9') return message;
    faultLine = faultLine * 10 + (message[i] - '0');
  }
  std::error_code error;
  const std::filesystem::path file = std::filesystem::u8path(path);
  if (!std::filesystem::is_regular_file(file, error)) return message;
  std::ifstream in(file, std::ios::binary);
  if (!in) return message;
  // The last line that holds anything but blanks, and whether there is one.
  long long line = 1, lastFilled = 0;
  std::string tail;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    const std::string_view piece(block, static_cast<size_t>(in.gcount()));
    for (char c : piece) {
      if (c == '\n') {
        ++line;
      } else if (!IsBlank(c)) {
        lastFilled = line;
      }
    }
    tail.append(piece);
    if (tail.size() > 2 * static_cast<size_t>(kTailBytes))
      tail.erase(0, tail.size() - static_cast<size_t>(kTailBytes));
  }
  if (lastFilled == 0) return path + ": the file is empty";
  if (faultLine < lastFilled || EndsWithEndTag(tail, root)) return message;
  return message.substr(0, columnEnd) + ": the file ends before its <" + std::string(root) +
         "> element does: it is cut short";
}
