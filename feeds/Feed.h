#pragma once
// Live outputs for the replay's sentences: a TCP server, UDP datagrams, a serial line and a
// pseudo-terminal. Each feed runs its own I/O thread, so Send() only copies the sentence and hands
// it over: a slow or absent consumer never holds up the replay's pace.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Notices a feed gives while it runs (listening address, clients coming and going, dropped
// sentences). It is called from the feed's own thread, so it must be safe to call from there.
using FeedReport = std::function<void(const std::string& notice)>;

class Feed {
 public:
  virtual ~Feed() = default;
  // One whole sentence, already ending in "\r\n". Returns at once; the sentence is written later.
  virtual void Send(std::string_view sentence) = 0;
  // Writes out what is still queued, within about two seconds, then releases everything.
  // Called again, or by the destructor, it does nothing more.
  virtual void Close() = 0;
  // Where the feed goes: the bound address of a TCP server ("127.0.0.1:10110"), the UDP
  // destination, the serial device, the pseudo-terminal's path.
  virtual std::string Endpoint() const = 0;
  // Sentences not written because the consumer could not take them (serial line, pty, UDP).
  virtual std::uint64_t Dropped() const = 0;
};

// Each of these throws Exception with a message that names the option (--tcp, --udp, --serial,
// --pty) when the option's text is malformed or the output cannot be opened.

// "[ADDRESS:]PORT": a server on ADDRESS (default 127.0.0.1; "[::1]:PORT" for IPv6) that sends
// every client each sentence from its connection on. PORT 0 takes a free port. Clients that fall
// more than 1 MiB behind, or stop reading for 10 s, are disconnected.
std::unique_ptr<Feed> OpenTcpFeed(const std::string& where, FeedReport report);

// "HOST:PORT": one datagram per sentence. Broadcasting needs the broadcast address given as a
// number.
std::unique_ptr<Feed> OpenUdpFeed(const std::string& where, FeedReport report);

// "DEVICE[:BAUD]": 8N1 at BAUD (default 4800). Whole sentences are dropped when the line cannot
// carry the pace; their count is reported at Close.
std::unique_ptr<Feed> OpenSerialFeed(const std::string& where, FeedReport report);

// A new pseudo-terminal in raw mode, open until Close, whose path is reported; consumers open it
// as a serial device. POSIX only: elsewhere it throws.
std::unique_ptr<Feed> OpenPtyFeed(FeedReport report);
