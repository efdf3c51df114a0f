#include "formats/XmlText.h"

#include <charconv>
#include <cmath>

#include "track/PlainDecimal.h"

namespace {

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsXmlNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}

}  // namespace

std::string_view TrimXmlBlanks(std::string_view text) {
  while (!text.empty() && IsXmlBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ReadXmlDecimal(std::string_view text, double& value) {
  text = TrimXmlBlanks(text);
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return false;
  if (ReadPlainDecimal(text, value) == PlainDecimal::Read) return true;
  double read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(read)) {
    return false;
  }
  value = read;
  return true;
}

bool IsUsablePosition(double latitude, double longitude) {
  // Comparisons with NaN are false, so a NaN coordinate is unusable.
  return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

std::string_view XmlRootName(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  while (true) {
    const size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || head[start] != '<') return {};
    head.remove_prefix(start);
    std::string_view close;
    if (head.substr(0, 4) == "<!--") {
      close = "-->";
    } else if (head.substr(0, 2) == "<?") {
      close = "?>";
    } else if (head.substr(0, 2) == "<!") {
      // A document type, perhaps with an internal subset in brackets.
      const size_t bracket = head.find('[');
      const size_t end = head.find('>');
      close = bracket != std::string_view::npos && bracket < end ? "]>" : ">";
    } else {
      size_t i = 1;
      while (i < head.size() && IsXmlNameChar(head[i])) ++i;
      std::string_view name = head.substr(1, i - 1);
      const size_t colon = name.rfind(':');
      if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
      return name;
    }
    const size_t end = head.find(close);
    if (end == std::string_view::npos) return {};
    head.remove_prefix(end + close.size());
  }
}
