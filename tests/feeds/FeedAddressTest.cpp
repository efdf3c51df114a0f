/*
 * Checks how the text naming a feed's place is split: host and port for network feeds, device and
 * baud rate for serial ones. Each table row pairs an input with the parts expected from it, and
 * SCOPED_TRACE names the row in a failure.
 */
#include "feeds/FeedAddress.h"

#include <gtest/gtest.h>

TEST(FeedAddress, ValidSpecsAreTakenApart) {
  struct Case {
    const char* where;
    const char* host;
    int port;
  };
  // A bare number is a port on 127.0.0.1. Brackets set an IPv6 host's own colons apart from the
  // port's and are not kept: "[::1]:65535" gives "::1" and 65535.
  const Case listen[] = {{"10110", "127.0.0.1", 10110},
                         {"0", "127.0.0.1", 0},
                         {"0.0.0.0:10110", "0.0.0.0", 10110},
                         {"[::1]:65535", "::1", 65535},
                         {"localhost:2947", "localhost", 2947}};
  for (const auto& c : listen) {
    SCOPED_TRACE(c.where);
    const HostPort parsed = ParseListenAddress(c.where);
    EXPECT_EQ(parsed.host, c.host);
    EXPECT_EQ(parsed.port, c.port);
  }
  const HostPort udp = ParseDestination("192.168.1.255:10110");
  EXPECT_EQ(udp.host, "192.168.1.255");
  EXPECT_EQ(udp.port, 10110);

  struct SerialCase {
    const char* where;
    const char* device;
    unsigned baud;
  };
  // With no rate given, 4800 is expected. "COM3:" and "COM3:fast" have no digits after the colon,
  // so the text stays whole as the device.
  const SerialCase serial[] = {{"COM3", "COM3", 4800},
                               {"\\\\.\\COM10:38400", "\\\\.\\COM10", 38400},
                               {"/dev/ttyUSB0:115200", "/dev/ttyUSB0", 115200},
                               // Only a trailing ":DIGITS" is a rate.
                               {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0",
                                "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0", 4800},
                               {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0:9600",
                                "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0", 9600},
                               {"COM3:fast", "COM3:fast", 4800},
                               {"COM3:", "COM3:", 4800}};
  for (const auto& c : serial) {
    SCOPED_TRACE(c.where);
    const SerialLine parsed = ParseSerialLine(c.where);
    EXPECT_EQ(parsed.device, c.device);
    EXPECT_EQ(parsed.baud, c.baud);
  }
}
