#include "formats/FormatDetect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/XmlText.h"
#include "platform/TextInput.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field of degrees as the track file's writers give it: a plain decimal number, perhaps signed,
// perhaps with a hemisphere letter after it ("1.965000 N"), blanks around; within `limit`.
bool IsDegrees(std::string_view field, double limit) {
  while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
  while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  if (!field.empty() && std::string_view("NSEWnsew").find(field.back()) != std::string_view::npos) {
    field.remove_suffix(1);
    while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  }
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) field.remove_prefix(1);
  double value = 0;
  double scale = 0;  // of the digit after the point; 0 before it
  bool digits = false;
  for (const char c : field) {
    if (c == '.' && scale == 0) {
      scale = 0.1;
    } else if (IsDigit(c)) {
      digits = true;
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        value += scale * (c - '0');
        scale /= 10;
      }
    } else {
      return false;
    }
  }
  return digits && value <= limit;
}

// Fields 1 and 2 of a track line, and whether the line holds a point as the reader decides it:
// both fields there with a character at least.
bool HoldsPosition(std::string_view line, std::string_view& latitude, std::string_view& longitude) {
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  latitude = line.substr(0, comma);
  longitude = line.substr(comma + 1);
  longitude = longitude.substr(0, longitude.find(','));
  return !latitude.empty() && !longitude.empty();
}

}  // namespace

bool LooksLikeTrackFile(std::string_view head, bool whole) {
  // The reader's data ends at the first Ctrl-Z.
  head = head.substr(0, head.find('\x1A'));
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  if (head.substr(0, 28) == "OziExplorer Track Point File") return true;
  int lineNumber = 0;
  int points = 0;
  while (!head.empty()) {
    const size_t cr = head.find('\r');
    if (cr == std::string_view::npos && !whole) break;  // a line cut off by the head's end
    const std::string_view line = head.substr(0, cr);
    head.remove_prefix(cr == std::string_view::npos ? head.size() : cr + 1);
    if (!head.empty() && head.front() == '\n') head.remove_prefix(1);
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    }
    if (++lineNumber <= kTrackFileHeaderLines) continue;
    std::string_view latitude, longitude;
    if (!HoldsPosition(line, latitude, longitude)) continue;
    if (!IsDegrees(latitude, 90) || !IsDegrees(longitude, 180)) return false;
    ++points;
  }
  return points > 0;
}

bool IsXmlDocumentOf(std::string_view head, std::string_view root) {
  return XmlRootName(head) == root;
}

bool NameMatches(std::string_view name, std::string_view patterns) {
  while (!patterns.empty()) {
    const size_t semicolon = patterns.find(';');
    std::string_view end = patterns.substr(0, semicolon);
    patterns.remove_prefix(semicolon == std::string_view::npos ? patterns.size() : semicolon + 1);
    if (end.substr(0, 1) == "*") end.remove_prefix(1);
    if (name.size() < end.size()) continue;
    const std::string_view tail = name.substr(name.size() - end.size());
    if (std::equal(tail.begin(), tail.end(), end.begin(),
                   [](char a, char b) { return Lower(a) == Lower(b); })) {
      return true;
    }
  }
  return false;
}

std::optional<TrackFormat> DetectFormat(std::string_view bytes, std::string_view name) {
  // The rows in their turn, put in order once.
  static const std::vector<const InputFormat*> inTurn = [] {
    std::vector<const InputFormat*> rows;
    for (const InputFormat& row : InputFormats()) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const InputFormat* a, const InputFormat* b) { return a->turn < b->turn; });
    return rows;
  }();
  const std::string text = TextOfHead(bytes.substr(0, kFormatHeadBytes));
  const FormatHead head{text, bytes.size() < kFormatHeadBytes, name};
  for (const InputFormat* row : inTurn) {
    if ((row->toldByName && NameMatches(name, row->patterns)) || row->looksLike(head)) {
      return row->format;
    }
  }
  return std::nullopt;
}
