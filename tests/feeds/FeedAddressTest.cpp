#include "feeds/FeedAddress.h"

#include <gtest/gtest.h>

#include "feeds/Feed.h"
#include "platform/Exceptions.h"
#include "tests/feeds/ReportLog.h"

TEST(FeedAddress, ValidSpecsAreTakenApart) {
  struct Case {
    const char* where;
    const char* host;
    int port;
  };
  const Case listen[] = {{"10110", "127.0.0.1", 10110},
                         {"0", "127.0.0.1", 0},
                         {"0.0.0.0:10110", "0.0.0.0", 10110},
                         {"[::1]:65535", "::1", 65535},
                         {"localhost:2947", "localhost", 2947}};
  for (const auto& c : listen) {
    SCOPED_TRACE(c.where);
    const HostPort parsed = ParseListenAddress(c.where, "--tcp");
    EXPECT_EQ(parsed.host, c.host);
    EXPECT_EQ(parsed.port, c.port);
  }
  const HostPort udp = ParseDestination("192.168.1.255:10110", "--udp");
  EXPECT_EQ(udp.host, "192.168.1.255");
  EXPECT_EQ(udp.port, 10110);

  struct SerialCase {
    const char* where;
    const char* device;
    unsigned baud;
  };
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
    const SerialLine parsed = ParseSerialLine(c.where, "--serial");
    EXPECT_EQ(parsed.device, c.device);
    EXPECT_EQ(parsed.baud, c.baud);
  }
}

// Every bad option is refused before anything is sent, with a message that names the option and
// the fault.
TEST(FeedAddress, BadOptionsAreRefusedWithAClearMessage) {
  struct Case {
    const char* option;
    const char* where;
    const char* expected;
  };
  const Case cases[] = {
      {"--tcp", "", "expected [ADDRESS:]PORT"},
      {"--tcp", "abc", "--tcp: port 'abc' is not a number"},
      {"--tcp", "70000", "--tcp: port 70000 is out of range (0 to 65535)"},
      {"--tcp", "127.0.0.1:", "--tcp: port '' is not a number"},
      {"--tcp", ":10110", "--tcp: ':10110' has no address"},
      {"--tcp", "::1:10110", "--tcp: '::1:10110' is not [ADDRESS:]PORT: an IPv6 address goes in"},
      {"--tcp", "::1:2947", "--tcp: '::1:2947' is not [ADDRESS:]PORT: a port is missing"},
      {"--tcp", "[::1:10110", "is not [IPV6-ADDRESS]:PORT"},
      {"--tcp", "no-such-host.invalid:10110", "--tcp: unknown address 'no-such-host.invalid'"},
      {"--tcp", "[::1]", "--tcp: '[::1]' is not [ADDRESS:]PORT: a port is missing"},
      {"--udp", "10110", "--udp: '10110' is not HOST:PORT: a host is missing"},
      {"--udp", "[::1]", "--udp: '[::1]' is not HOST:PORT: a port is missing"},
      {"--udp", "::1", "--udp: '::1' is not HOST:PORT: a port is missing"},
      {"--udp", "gpshost", "--udp: 'gpshost' is not HOST:PORT: a port is missing"},
      {"--udp", "127.0.0.1:0", "--udp: port 0 is out of range (1 to 65535)"},
      {"--udp", "127.0.0.1:-5", "--udp: port '-5' is not a number"},
      {"--udp", "no-such-host.invalid:10110", "--udp: unknown host 'no-such-host.invalid'"},
      {"--serial", "", "--serial: expected DEVICE[:BAUD]"},
      {"--serial", "COM3:99999999999", "--serial: 99999999999 is not a standard baud rate"},
      {"--serial", "COM3:1234", "--serial: 1234 is not a standard baud rate (110, 300,"},
      {"--serial", "COM3:0", "--serial: 0 is not a standard baud rate"},
      {"--serial", ":4800", "--serial: ':4800' names no device"},
      {"--serial", "/no/such/device", "--serial: cannot open /no/such/device"},
#ifdef _WIN32
      {"--serial", "COM97", "--serial: cannot open COM97"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.where);
    const std::string option = c.option;
    try {
      if (option == "--tcp") OpenTcpFeed(c.where, {});
      if (option == "--udp") OpenUdpFeed(c.where, {});
      if (option == "--serial") OpenSerialFeed(c.where, {});
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.expected), std::string::npos) << e.Message();
    }
  }
}

TEST(FeedAddress, APortInUseIsNamed) {
  ReportLog log;
  auto first = OpenTcpFeed("0", log.Report());
  const std::string where = first->Endpoint();
  EXPECT_TRUE(log.WaitFor("--tcp: listening on " + where));
  try {
    OpenTcpFeed(where, {});
    ADD_FAILURE() << "second server on " << where;
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "--tcp: " + where + " is already in use");
  }
}
