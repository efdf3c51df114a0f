#pragma once
// Live outputs for the replay's sentences: a TCP server, UDP datagrams, a serial line and a
// pseudo-terminal. Each feed runs its own I/O thread, so Send() only copies the sentence and hands
// it over: a slow or absent consumer never holds up the replay's pace.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What a feed tells while it runs: its listening address, clients coming and going, the count of
// sentences it dropped (notices); an output that failed, a server that cannot take clients
// (errors). It converts to its text, so a report may take a plain string.
struct FeedNotice {
  std::string text;
  bool error = false;
  operator const std::string&() const { return text; }
};

// Called from the feed's own thread (and from Close()'s caller); it must be safe to call from
// there, and must not block: the feed waits for it.
using FeedReport = std::function<void(const FeedNotice& notice)>;

class Feed {
 public:
  virtual ~Feed() = default;
  // One whole sentence, already ending in "\r\n". Returns at once; the sentence is written later.
  // Between the caller and the feed's thread at most kHandOverBytes wait: beyond them, whole
  // sentences are dropped and counted.
  virtual void Send(std::string_view sentence) = 0;
  // Writes out what is still queued, within about two seconds, then releases everything and
  // reports the count of dropped sentences, if any. Called again, or by the destructor, it does
  // nothing more.
  virtual void Close() = 0;
  // Where the feed goes: the bound address of a TCP server ("127.0.0.1:10110"), the UDP
  // destination, the serial device, the pseudo-terminal's path.
  virtual std::string Endpoint() const = 0;
  // Sentences not sent because they came faster than the feed or its consumer took them.
  virtual std::uint64_t Dropped() const = 0;
  // The output stopped for good (a serial device that went away); said once as an error. Clients
  // of a server coming and going are no failure.
  virtual bool Failed() const = 0;
};

inline constexpr std::size_t kHandOverBytes = 1 << 20;

// Each of these throws Exception with a message that names the option (--tcp, --udp, --serial,
// --pty) when the option's text is malformed or the output cannot be opened.

// "[ADDRESS:]PORT": a server on ADDRESS (default 127.0.0.1; "[::1]:PORT" for IPv6) that sends
// every client each sentence from its connection on. PORT 0 takes a free port. Clients that fall
// more than 1 MiB behind, or stop reading for 10 s, are disconnected.
std::unique_ptr<Feed> OpenTcpFeed(const std::string& where, FeedReport report);

// "HOST:PORT": one datagram per sentence. Broadcasting needs the broadcast address given as a
// number.
std::unique_ptr<Feed> OpenUdpFeed(const std::string& where, FeedReport report);

// "DEVICE[:BAUD]": 8N1 at BAUD (default 4800); only a trailing ":DIGITS" is a rate, so the
// device's path may hold colons. Whole sentences are dropped when the line cannot carry the pace.
// The device's own settings are put back at Close.
std::unique_ptr<Feed> OpenSerialFeed(const std::string& where, FeedReport report);

// A new pseudo-terminal in raw mode, open until Close, whose path is reported; consumers open it
// as a serial device. Sentences left unread for more than about a second are discarded, so a
// consumer that opens it late starts with fresh ones. POSIX only: elsewhere it throws.
std::unique_ptr<Feed> OpenPtyFeed(FeedReport report);
