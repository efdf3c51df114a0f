#include "formats/DegreesText.h"

#include <charconv>
#include <cmath>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsHemisphere(char c) {
  c = Upper(c);
  return c == 'N' || c == 'S' || c == 'E' || c == 'W';
}

// Passes over blanks, colons and the marks of degrees, minutes and seconds; whether any was there.
bool SkipSeparators(std::string_view& text) {
  static constexpr std::string_view kMarks[] = {
      "\xC2\xB0",      // °
      "\xC2\xBA",      // º, often typed for it
      "\xCB\x9A",      // ˚
      "\xE2\x80\xB2",  // ′
      "\xE2\x80\xB3",  // ″
      "'",
      "\"",
      ":",
  };
  bool any = false;
  for (bool found = true; found;) {
    found = false;
    if (!text.empty() && IsBlank(text.front())) {
      text.remove_prefix(1);
      found = true;
    }
    for (std::string_view mark : kMarks) {
      if (text.substr(0, mark.size()) == mark) {
        text.remove_prefix(mark.size());
        found = true;
        break;
      }
    }
    any = any || found;
  }
  return any;
}

}  // namespace

std::optional<double> ParseDegreesText(std::string_view text, bool latitude) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  char hemisphere = 0;
  if (!text.empty() && IsHemisphere(text.front())) {
    hemisphere = Upper(text.front());
    text.remove_prefix(1);
  }
  if (!text.empty() && IsHemisphere(text.back())) {
    if (hemisphere) return std::nullopt;
    hemisphere = Upper(text.back());
    text.remove_suffix(1);
  }
  if (hemisphere && (hemisphere == 'N' || hemisphere == 'S') != latitude) return std::nullopt;
  SkipSeparators(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (hemisphere) return std::nullopt;
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double parts[3] = {0, 0, 0};
  int count = 0;
  bool fraction = false;  // the number before had one: it was the last
  while (!text.empty()) {
    if (count == 3 || fraction || text.front() < '0' || text.front() > '9') return std::nullopt;
    size_t size = 0;
    while (size < text.size() && ((text[size] >= '0' && text[size] <= '9') || text[size] == '.'))
      ++size;
    const std::string_view number = text.substr(0, size);
    fraction = number.find('.') != std::string_view::npos;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    parts[count++] = value;
    text.remove_prefix(size);
    if (!SkipSeparators(text) && !text.empty()) return std::nullopt;
  }
  if (count == 0) return std::nullopt;
  if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
  const double degrees = parts[0] + parts[1] / 60 + parts[2] / 3600;
  if (!std::isfinite(degrees)) return std::nullopt;
  return negative || hemisphere == 'S' || hemisphere == 'W' ? -degrees : degrees;
}
