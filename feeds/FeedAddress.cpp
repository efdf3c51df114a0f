/*
 * Turns address and serial-line texts into HostPort and SerialLine values by string work alone: no
 * host is looked up and no device touched. Server and destination texts share one splitter, whose
 * two flags decide whether a bare port and port 0 pass; it has the port checked last, so faults in
 * the host are told first. Each fault leaves through Fail as a FeedError tagged with the feed's
 * kind, so a value that is returned has passed the checks.
 */
#include "feeds/FeedAddress.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "feeds/AsioHeaders.h"
#include "feeds/FeedError.h"

namespace {

// Both the check and the list in the error text come from this table. The size must match the
// entries: a spare slot would hold 0 and let a rate of 0 through.
constexpr std::array<unsigned, 14> kStandardBauds = {
    110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

[[noreturn]] void Fail(FeedKind feed, const std::string& what) { throw FeedError(feed, what); }

std::uint16_t ParsePort(std::string_view text, FeedKind feed, bool allowZero) {
  unsigned long value = 0;
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  // Catches an empty port, as in "host:", and partly numeric ones such as "80x", before the range
  // is looked at.
  if (!digits) Fail(feed, "port '" + std::string(text) + "' is not a number");
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const unsigned long lowest = allowZero ? 0 : 1;
  // On overflow from_chars leaves value at 0, which would pass as port 0 where allowZero is set;
  // ec is what refuses it.
  if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > 65535) {
    Fail(feed, "port " + std::string(text) + " is out of range (" + std::to_string(lowest) +
                   " to 65535)");
  }
  return static_cast<std::uint16_t>(value);
}

// Splits "HOST:PORT" or "[V6]:PORT"; hostRequired says whether a bare PORT is accepted.
HostPort SplitHostPort(std::string_view where, FeedKind feed, bool hostRequired, bool allowZero) {
  const std::string example = hostRequired ? "HOST:PORT" : "[ADDRESS:]PORT";
  if (where.empty()) Fail(feed, "expected " + example);
  std::string_view host;
  std::string_view port;
  const std::string quoted = "'" + std::string(where) + "'";
  if (where.front() == '[') {
    const auto close = where.find(']');
    // Must come before the next check, which reads the character after the bracket: here "[::1]"
    // ends and there is none.
    if (close != std::string_view::npos && close + 1 == where.size()) {
      Fail(feed, quoted + " is not " + example + ": a port is missing");
    }
    if (close == std::string_view::npos || where[close + 1] != ':') {
      Fail(feed, quoted + " is not [IPV6-ADDRESS]:PORT");
    }
    // For "[::1]:10110" the bracket closes at 4, so the host is the 3 characters from 1 and the
    // port starts at 6.
    host = where.substr(1, close - 1);
    port = where.substr(close + 2);
  } else {
    const auto colon = where.rfind(':');
    if (colon == std::string_view::npos) {
      if (hostRequired) {
        const bool number =
            std::all_of(where.begin(), where.end(), [](char c) { return c >= '0' && c <= '9'; });
        Fail(feed, quoted + " is not " + example +
                       (number ? ": a host is missing" : ": a port is missing"));
      }
      port = where;
    } else {
      host = where.substr(0, colon);
      port = where.substr(colon + 1);
      // The split is at the last colon, so one left in the host means an IPv6 address without
      // brackets. "::1" parses whole, so its port is missing; "::1:10110" does not, as a group has
      // at most four digits, so brackets are asked for.
      if (host.find(':') != std::string_view::npos) {
        // A whole address is one whose port was left out (or lost its brackets to the shell).
        asio::error_code notAddress;
        asio::ip::make_address_v6(std::string(where), notAddress);
        Fail(feed, quoted + " is not " + example +
                       (notAddress ? ": an IPv6 address goes in brackets, as in [::1]:10110"
                                   : ": a port is missing, as in [::1]:10110"));
      }
    }
    if (colon != std::string_view::npos && host.empty()) {
      Fail(feed, quoted + " has no address before the ':'");
    }
  }
  if (where.front() == '[' && host.empty()) Fail(feed, "empty address in brackets");
  return {std::string(host), ParsePort(port, feed, allowZero)};
}

}  // namespace

HostPort ParseListenAddress(std::string_view where) {
  HostPort result = SplitHostPort(where, FeedKind::Tcp, false, true);
  // Only a bare port gets here with an empty host: ":80" and "[]:80" have already been refused.
  if (result.host.empty()) result.host = "127.0.0.1";
  return result;
}

HostPort ParseDestination(std::string_view where) {
  return SplitHostPort(where, FeedKind::Udp, true, false);
}

bool IsStandardBaud(unsigned baud) {
  return std::find(kStandardBauds.begin(), kStandardBauds.end(), baud) != kStandardBauds.end();
}

SerialLine ParseSerialLine(std::string_view where) {
  const FeedKind feed = FeedKind::Serial;
  if (where.empty()) Fail(feed, "expected DEVICE[:BAUD]");
  // Only a trailing ":DIGITS" is a rate: device paths hold colons of their own
  // (/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0).
  const auto colon = where.rfind(':');
  const std::string_view rate =
      colon == std::string_view::npos ? std::string_view() : where.substr(colon + 1);
  // "COM3" and "COM3:" have no digits after a colon, so the whole text, colon included, becomes
  // the device at the default rate. "COM3:9600" is split.
  const bool hasRate = !rate.empty() && std::all_of(rate.begin(), rate.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; });
  if (!hasRate) return {std::string(where), kDefaultBaud};
  const std::string_view device = where.substr(0, colon);
  if (device.empty()) Fail(feed, "'" + std::string(where) + "' names no device");
  unsigned baud = 0;
  const auto [end, ec] = std::from_chars(rate.data(), rate.data() + rate.size(), baud);
  const bool read = ec == std::errc() && end == rate.data() + rate.size();
  // A numeric ending is always taken as a rate: "COM3:1234" is refused, not read as a device name.
  if (!read || !IsStandardBaud(baud)) {
    std::string list;
    for (unsigned b : kStandardBauds) {
      list += (list.empty() ? "" : ", ") + std::to_string(b);
    }
    Fail(feed, std::string(rate) + " is not a standard baud rate (" + list + ")");
  }
  return {std::string(device), baud};
}

std::string HostPortText(const std::string& host, std::uint16_t port) {
  // Host names and IPv4 addresses hold no colon, so one marks IPv6: "::1" with 10110 gives
  // "[::1]:10110".
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}
