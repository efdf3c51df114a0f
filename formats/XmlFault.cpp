#include "formats/XmlFault.h"

#include <filesystem>
#include <fstream>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the text holds the root's end tag ("</root>", "</prefix:root >").
bool HoldsEndTag(std::string_view text, std::string_view root) {
  for (size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() && text[end] != '>' && !IsBlank(text[end]) && end - at < 256) ++end;
    std::string_view name = text.substr(at + 2, end - at - 2);
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
      name.remove_prefix(colon + 1);
    }
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (name == root && end < text.size() && text[end] == '>') return true;
  }
  return false;
}

// How much of a block is looked at again with the next, for an end tag the two cut.
constexpr size_t kOverlap = 512;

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
  // The last line that holds anything but blanks, and whether the root was closed.
  long long line = 1, lastFilled = 0;
  bool closed = false;
  std::string window;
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
    if (!closed) {
      window.append(piece);
      closed = HoldsEndTag(window, root);
      window.erase(0, window.size() > kOverlap ? window.size() - kOverlap : 0);
    }
  }
  if (lastFilled == 0) return path + ": the file is empty";
  if (closed) return message;
  const std::string cut = "the file ends before its <" + std::string(root) + "> element does";
  // A parser may place the end of the input at the element left open: its fault is then said
  // with the cut.
  if (faultLine < lastFilled) return message + "; " + cut + ": it is cut short";
  return message.substr(0, columnEnd) + ": " + cut + ": it is cut short";
}
