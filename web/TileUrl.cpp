#include "web/TileUrl.h"

#include <algorithm>
#include <array>

std::optional<std::string> UnfilledPlaceholder(std::string_view url) {
  static constexpr std::array<std::string_view, 6> kFilled = {"{z}",  "{x}", "{y}",
                                                              "{-y}", "{s}", "{r}"};
  for (size_t at = url.find_first_of("{}"); at != std::string_view::npos;
       at = url.find_first_of("{}", at)) {
    if (url[at] == '}') return "}";
    const size_t close = url.find_first_of("{}", at + 1);
    if (close == std::string_view::npos || url[close] == '{') return "{";
    const std::string_view placeholder = url.substr(at, close - at + 1);
    if (std::find(kFilled.begin(), kFilled.end(), placeholder) == kFilled.end()) {
      return std::string(placeholder);
    }
    at = close + 1;
  }
  return std::nullopt;
}
