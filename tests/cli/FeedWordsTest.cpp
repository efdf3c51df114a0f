// The command line's words for the feeds: what a user reads on standard error, byte for byte.
#include "cli/FeedWords.h"

#include <gtest/gtest.h>

#include "feeds/Feed.h"
#include "tests/feeds/ReportLog.h"

namespace {

// What the command line does with an option's text: reads it, opens the feed, and words the
// fault.
std::string FaultOf(const std::string& option, const std::string& where) {
  // Parsing the text and opening the feed both happen inside the try, so a fault from either step
  // comes back in the same wording. Only FeedError is caught; any other exception fails the
  // calling test.
  try {
    if (option == "--tcp") OpenTcpFeed(ParseListenAddress(where), {});
    if (option == "--udp") OpenUdpFeed(ParseDestination(where), {});
    if (option == "--serial") OpenSerialFeed(ParseSerialLine(where), {});
    if (option == "--pty") OpenPtyFeed({});
  } catch (const FeedError& e) {
    return Worded(e);
  }
  // Reached when the feed opened, and also when option is none of the four names above.
  return "no error";
}

}  // namespace

TEST(FeedWords, EveryNoticeInTheCommandLinesWords) {
  struct Case {
    FeedNotice notice;
    const char* text;
  };
  using Why = ClientLeft::Why;
  // The kind gives the option's name at the front, and the event gives the rest, but the kind can
  // change the rest too. An opened Tcp feed is "listening on" its address while an opened Pty
  // shows the bare path, and the same OutputFailed flag of true adds "no more sentences go to it"
  // for Serial but not for Pty.
  const Case cases[] = {
      {{FeedKind::Tcp, FeedOpened{"127.0.0.1:10110"}}, "--tcp: listening on 127.0.0.1:10110"},
      {{FeedKind::Pty, FeedOpened{"/dev/pts/7"}}, "--pty: /dev/pts/7"},
      {{FeedKind::Tcp, ClientConnected{"[::1]:40312"}}, "--tcp: client [::1]:40312 connected"},
      {{FeedKind::Tcp, ClientLeft{"127.0.0.1:5", Why::HungUp}},
       "--tcp: client 127.0.0.1:5 disconnected"},
      {{FeedKind::Tcp, ClientLeft{"127.0.0.1:5", Why::FellBehind}},
       "--tcp: client 127.0.0.1:5 dropped: more than 1 MiB behind"},
      {{FeedKind::Tcp, ClientLeft{"?", Why::StoppedReading}},
       "--tcp: client ? dropped: not reading for 10 s"},
      {{FeedKind::Tcp, AcceptFailing{true, "Too many open files"}},
       "--tcp: out of file handles (Too many open files): new clients wait until one is free; "
       "those connected are still served"},
      {{FeedKind::Tcp, AcceptFailing{false, "Connection aborted"}},
       "--tcp: cannot take a new client (Connection aborted); trying again"},
      {{FeedKind::Tcp, AcceptingAgain{}}, "--tcp: taking new clients again"},
      {{FeedKind::Udp, SentencesDropped{12, 3400, "127.0.0.1:10110"}},
       "--udp: 12 of 3400 sentences dropped on 127.0.0.1:10110: they came faster than it could "
       "take them"},
      {{FeedKind::Serial, SentencesDropped{1, 2, "/dev/ttyUSB0"}},
       "--serial: 1 of 2 sentences dropped on /dev/ttyUSB0: they came faster than it could take "
       "them"},
      {{FeedKind::Udp, OutputFailed{"10.0.0.1:10110", "Network is unreachable", false}},
       "--udp: sending to 10.0.0.1:10110 failed: Network is unreachable"},
      {{FeedKind::Serial, OutputFailed{"/dev/ttyUSB0", "Input/output error", true}},
       "--serial: writing to /dev/ttyUSB0 failed (Input/output error); no more sentences go to "
       "it"},
      {{FeedKind::Pty, OutputFailed{"/dev/pts/7", "Input/output error", true}},
       "--pty: writing to /dev/pts/7 failed: Input/output error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Worded(c.notice), c.text);
  }
}

// Every bad option is refused before anything is sent, with a message that names the option and
// the fault.
TEST(FeedWords, BadOptionsAreRefusedWithAClearMessage) {
  struct Case {
    const char* option;
    const char* where;
    // A piece to be found in the message, not the whole of it, so a row can leave off a tail such
    // as the rest of the baud rates after "(110, 300,".
    const char* expected;
  };
  // Some rows differ by little but for a reason. "::1:2947" is itself a valid IPv6 address, so its
  // port is missing, while "10110" has five digits, too many for an address group, so "::1:10110"
  // is told about the brackets. Port 0 is in range for --tcp, which listens, but not for --udp,
  // which needs a real destination. Names under .invalid are reserved and do not resolve, so those
  // rows need no particular network.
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
      {"--pty", "",
       "--pty: pseudo-terminals are not available on Windows; use --serial with one end of a "
       "virtual COM port pair"},
#endif
  };
  for (const auto& c : cases) {
    // The trace tells the rows apart, since they all fail on the same line.
    SCOPED_TRACE(std::string(c.option) + " " + c.where);
    const std::string fault = FaultOf(c.option, c.where);
    EXPECT_NE(fault.find(c.expected), std::string::npos) << fault;
  }
}

TEST(FeedWords, APortInUseIsNamed) {
  ReportLog log;
  // Port 0 lets the system pick a free port, so the test cannot collide with another program. The
  // feed has to stay open to the end of the test, because it is what keeps the port in use.
  auto first = OpenTcpFeed({"127.0.0.1", 0}, log.Report());
  const std::string where = first->Endpoint();
  const FeedNotice listening{FeedKind::Tcp, FeedOpened{where}};
  // The wait keeps the test from depending on the notice having come by the time OpenTcpFeed
  // returns.
  EXPECT_TRUE(log.WaitFor([&](const FeedNotice& n) { return Worded(n) == Worded(listening); }))
      << log.All();
  EXPECT_EQ(Worded(listening), "--tcp: listening on " + where);
  // The endpoint's own text goes back in as an option value, so this also needs ParseListenAddress
  // to read what Endpoint writes.
  EXPECT_EQ(FaultOf("--tcp", where), "--tcp: " + where + " is already in use");
}
