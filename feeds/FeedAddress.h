#pragma once
// The texts of the feed options, taken apart and checked before anything is opened.
#include <cstdint>
#include <string>
#include <string_view>

struct HostPort {
  std::string host;  // without brackets
  std::uint16_t port;
};

// "[ADDRESS:]PORT" for a server; ADDRESS defaults to 127.0.0.1 and PORT may be 0.
HostPort ParseListenAddress(std::string_view where, std::string_view option);
// "HOST:PORT" for a destination; PORT from 1 to 65535.
HostPort ParseDestination(std::string_view where, std::string_view option);

struct SerialLine {
  std::string device;
  unsigned baud;
};

constexpr unsigned kDefaultBaud = 4800;  // NMEA 0183's own rate

// "DEVICE[:BAUD]"; BAUD must be one of the standard rates. Only a trailing ":DIGITS" is taken
// for BAUD, so DEVICE may hold colons.
SerialLine ParseSerialLine(std::string_view where, std::string_view option);
bool IsStandardBaud(unsigned baud);

// "host:port", with brackets around an IPv6 address.
std::string HostPortText(const std::string& host, std::uint16_t port);
