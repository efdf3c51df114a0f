/*
 * Picks numbers and names out of short pieces of XML text by scanning views of them, without
 * building a document. Text that does not fit gives an empty result, which callers must test for.
 */
#include "formats/XmlText.h"

#include <charconv>
#include <cmath>

#include "track/PlainDecimal.h"

namespace {

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

std::string_view TrimXmlBlanks(std::string_view text) {
  while (!text.empty() && IsXmlBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> ParseXmlDecimal(std::string_view text) {
  text = TrimXmlBlanks(text);
  // std::from_chars takes no leading plus, so one is removed here; what follows must not bring a
  // second sign, which refuses "++5" and "+-5".
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
  double value = 0;
  if (ReadPlainDecimal(text, value) == PlainDecimal::Read) return value;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12abc" is refused; from_chars also reads "inf" and "nan",
  // which the finite test turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool IsUsablePosition(double latitude, double longitude) {
  // Comparisons with NaN are false, so a NaN coordinate is unusable.
  return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

std::string_view XmlRootName(std::string_view head) {
  if (StartsWith(head, "\xEF\xBB\xBF")) head.remove_prefix(3);
  for (;;) {
    while (!head.empty() && IsXmlBlank(head.front())) head.remove_prefix(1);
    if (head.empty() || head.front() != '<') return {};
    std::string_view end;
    if (StartsWith(head, "<?")) {
      end = "?>";
    } else if (StartsWith(head, "<!--")) {
      end = "-->";
    } else if (StartsWith(head, "<!")) {
      end = ">";  // a document type without an internal subset; with one the name is not found
    } else {
      head.remove_prefix(1);
      size_t size = 0;
      while (size < head.size() && !IsXmlBlank(head[size]) && head[size] != '>' &&
             head[size] != '/') {
        ++size;
      }
      // The name runs to the end of the head and may be cut short there, so none is given.
      if (size == head.size()) return {};
      std::string_view name = head.substr(0, size);
      const size_t colon = name.find(':');
      return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }
    const size_t at = head.find(end);
    if (at == std::string_view::npos) return {};
    head.remove_prefix(at + end.size());
  }
}
