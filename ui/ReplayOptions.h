#pragma once
// The replay options the window offers in its system menu, as the settings file keeps them in
// its [Replay] section. The defaults are the plain replay: fixed delay, the map's own sentences,
// no TCP server, one pass.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kFixedDelay = 0;
// The speeds the menu offers: factors of the recorded pace.
inline constexpr int kRecordedSpeeds[] = {1, 2, 5, 10, 60};
// The port NMEA consumers look on by default.
inline constexpr uint16_t kDefaultTcpPort = 10110;
inline constexpr char kDefaultTcpAddress[] = "127.0.0.1";
// The speed routes are driven at unless the settings file names another.
inline constexpr int kDefaultRouteSpeed = 10;
// Joins the other vessels' paths in the settings file: no Windows path holds it.
inline constexpr char kAisTrackSeparator = '|';

struct ReplayOptions {
  int speed = kFixedDelay;  // a factor of kRecordedSpeeds, or kFixedDelay
  bool standardSentences = false;
  bool tcpServer = false;
  uint16_t tcpPort = kDefaultTcpPort;  // kept while the server is off, for the menu's text
  std::string tcpAddress = kDefaultTcpAddress;
  bool loop = false;
  // Files without times (routes) driven at routeSpeed knots; the speed is kept while off.
  bool driveRoutes = false;
  int routeSpeed = kDefaultRouteSpeed;
  bool smoothMotion = false;  // a fix every second between the points
  // A receiver's whole cycle (GGA, GSA, GSV, RMC, VTG, GLL, ZDA) in the standard form; on, the
  // standard form is on too.
  bool fullSentences = false;
  // The live map page in the browser, on the loopback address at httpPort; the port is chosen
  // when the page is first switched on (0 until then) and kept while it is off.
  bool browserPage = false;
  uint16_t httpPort = 0;
  // Other vessels' track files, each sent as an AIS target beside the replayed track; none: no
  // targets.
  std::vector<std::string> aisTracks;

  bool operator==(const ReplayOptions&) const = default;
};

// One key of the section as stored, or nothing when it is absent.
using ReplayKeyReader = std::function<std::optional<std::string>(const std::string& key)>;
// Sets one key of the section.
using ReplayKeyWriter = std::function<void(const std::string& key, const std::string& value)>;

// The options the keys give; a key that is missing or makes no sense gives its default.
ReplayOptions ReadReplayOptions(const ReplayKeyReader& read);

// Whether any of the section's keys is stored.
bool AnyReplayKeyStored(const ReplayKeyReader& read);

// Writes every key: Speed, Sentences (Map, Standard, or Full once the full cycle is chosen),
// TcpServer (1 or 0), TcpPort (kept while the server is off), TcpAddress, Loop; GroundSpeed (0:
// off) and Rate (1: smooth motion, 0: off) only once they are used or stored, so that a file from
// before them keeps its contents; HttpPort likewise (the page's port, 0: off), and AisTracks (the
// other vessels' paths joined by kAisTrackSeparator, empty: none).
void WriteReplayOptions(const ReplayOptions& options, const ReplayKeyWriter& write,
                        const ReplayKeyReader& stored);
