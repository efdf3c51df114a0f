#include "ui/ReplayOptions.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr const char* kKeys[] = {"Speed", "Sentences",   "TcpServer", "TcpPort",  "TcpAddress",
                                 "Loop",  "GroundSpeed", "Rate",      "HttpPort", "AisTracks"};
// Faster than any ship or car; a hand-edited speed beyond it is taken as this.
constexpr int kMostRouteSpeed = 1000;

// Plain decimal digits only: a hand-edited value such as "$A" or " 5" is not taken as a number.
std::optional<int> Digits(const std::optional<std::string>& text) {
  // Nine digits at most, so the largest value, 999999999, fits an int.
  if (!text || text->empty() || text->size() > 9) return std::nullopt;
  int value = 0;
  const char* end = text->data() + text->size();
  auto [stop, error] = std::from_chars(text->data(), end, value);
  // from_chars stops at the first character that is no digit, so "12x" is caught by `stop`; it
  // does accept a minus sign, hence the separate test, which refuses "-0" too.
  if (error != std::errc() || stop != end || (*text)[0] == '-') return std::nullopt;
  return value;
}

// The paths of a joined list; empty pieces (a hand-edited "||" or a trailing '|') are none.
std::vector<std::string> SplitPaths(const std::string& joined) {
  std::vector<std::string> paths;
  for (size_t at = 0; at <= joined.size();) {
    size_t end = joined.find(kAisTrackSeparator, at);
    if (end == std::string::npos) end = joined.size();
    if (end > at) paths.push_back(joined.substr(at, end - at));
    at = end + 1;
  }
  return paths;
}

std::string JoinPaths(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& path : paths) {
    if (!joined.empty()) joined += kAisTrackSeparator;
    joined += path;
  }
  return joined;
}

}  // namespace

ReplayOptions ReadReplayOptions(const ReplayKeyReader& read) {
  ReplayOptions options;
  if (auto speed = Digits(read("Speed"));
      speed && std::ranges::find(kRecordedSpeeds, *speed) != std::end(kRecordedSpeeds)) {
    options.speed = *speed;
  }
  const std::optional<std::string> sentences = read("Sentences");
  options.fullSentences = sentences == "Full";
  options.standardSentences = sentences == "Standard" || options.fullSentences;
  const std::optional<int> port = Digits(read("TcpPort"));
  const bool validPort = port && *port > 0 && *port <= 65535;
  if (validPort) options.tcpPort = static_cast<uint16_t>(*port);
  // Whether the server is on has a key of its own; files from before it said "off" with a port
  // of 0, and "on" with any valid port.
  if (const std::optional<std::string> server = read("TcpServer")) {
    options.tcpServer = *server == "1";
  } else {
    options.tcpServer = validPort;
  }
  if (auto address = read("TcpAddress");
      address && !address->empty() && address->find_first_of(" \t") == std::string::npos) {
    options.tcpAddress = *address;
  }
  options.loop = read("Loop") == "1";
  if (const std::optional<int> speed = Digits(read("GroundSpeed")); speed && *speed > 0) {
    options.driveRoutes = true;
    options.routeSpeed = std::min(*speed, kMostRouteSpeed);
  }
  options.smoothMotion = read("Rate") == "1";
  if (const std::optional<int> http = Digits(read("HttpPort"));
      http && *http > 0 && *http <= 65535) {
    options.browserPage = true;
    options.httpPort = static_cast<uint16_t>(*http);
  }
  if (const std::optional<std::string> tracks = read("AisTracks")) {
    options.aisTracks = SplitPaths(*tracks);
  }
  return options;
}

bool AnyReplayKeyStored(const ReplayKeyReader& read) {
  return std::ranges::any_of(kKeys, [&](const char* key) { return read(key).has_value(); });
}

void WriteReplayOptions(const ReplayOptions& options, const ReplayKeyWriter& write,
                        const ReplayKeyReader& stored) {
  write("Speed", std::to_string(options.speed));
  write("Sentences", options.fullSentences       ? "Full"
                     : options.standardSentences ? "Standard"
                                                 : "Map");
  write("TcpServer", options.tcpServer ? "1" : "0");
  write("TcpPort", std::to_string(options.tcpPort));
  write("TcpAddress", options.tcpAddress);
  write("Loop", options.loop ? "1" : "0");
  if (options.driveRoutes || stored("GroundSpeed")) {
    write("GroundSpeed", options.driveRoutes ? std::to_string(options.routeSpeed) : "0");
  }
  if (options.smoothMotion || stored("Rate")) write("Rate", options.smoothMotion ? "1" : "0");
  if (options.browserPage || options.httpPort != 0 || stored("HttpPort")) {
    write("HttpPort", options.browserPage ? std::to_string(options.httpPort) : "0");
  }
  if (!options.aisTracks.empty() || stored("AisTracks")) {
    write("AisTracks", JoinPaths(options.aisTracks));
  }
}
