#pragma once
// What a tile URL template may name: the page's map (Leaflet's tile layer) fills {z} {x} {y},
// {-y} (the row counted from the south, as TMS servers want it), {s} (a subdomain) and {r}
// ("@2x" on a high-density screen); any other name in braces stops it drawing a single tile.
#include <optional>
#include <string>
#include <string_view>

// The first brace of `url` that is no placeholder the map fills ("{key}", or a "{" or "}" on its
// own); none when every brace is one.
std::optional<std::string> UnfilledPlaceholder(std::string_view url);
