#pragma once
// Where a feed goes, as values, and the texts that name it taken apart and checked before
// anything is opened. A text that is not what it should be raises FeedError with the fault.
#include <cstdint>
#include <string>
#include <string_view>

struct HostPort {
  std::string host;  // without brackets
  std::uint16_t port;
};

// "[ADDRESS:]PORT" for a server; ADDRESS defaults to 127.0.0.1 and PORT may be 0.
HostPort ParseListenAddress(std::string_view where);
// "HOST:PORT" for a destination; PORT from 1 to 65535.
HostPort ParseDestination(std::string_view where);

struct SerialLine {
  std::string device;
  unsigned baud;
};

constexpr unsigned kDefaultBaud = 4800;  // NMEA 0183's own rate

// "DEVICE[:BAUD]"; BAUD must be one of the standard rates. Only a trailing ":DIGITS" is taken
// for BAUD, so DEVICE may hold colons.
SerialLine ParseSerialLine(std::string_view where);
bool IsStandardBaud(unsigned baud);

// "host:port", with brackets around an IPv6 address: how a feed names an endpoint.
std::string HostPortText(const std::string& host, std::uint16_t port);
