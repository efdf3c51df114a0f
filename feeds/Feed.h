#pragma once
// Live outputs for the replay's sentences: a TCP server, UDP datagrams, a serial line and a
// pseudo-terminal. Each feed runs its own I/O thread, so Send() only copies the sentence and hands
// it over: a slow or absent consumer never holds up the replay's pace.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "feeds/FeedAddress.h"
#include "feeds/FeedError.h"
#include "feeds/FeedNotice.h"

class Feed {
 public:
  virtual ~Feed() = default;
  // One whole sentence, already ending in "\r\n". Returns at once; the sentence is written later.
  // Between the caller and the feed's thread at most kHandOverBytes wait: beyond them, whole
  // sentences are dropped and counted.
  virtual void Send(std::string_view sentence) = 0;
  // The sentences handed over at one moment (a part of a cycle), each as Send takes it, in
  // order: the same bytes and the same bound as that many Send calls, but a feed may carry them
  // to its consumer together.
  virtual void SendBatch(std::span<const std::string_view> sentences) {
    for (const std::string_view sentence : sentences) Send(sentence);
  }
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

// Each of these throws FeedError when the output cannot be opened.

// A server on `where` (a host name or an address, IPv6 without brackets) that sends every client
// each sentence from its connection on. Port 0 takes a free port. Clients that fall more than
// 1 MiB behind, or stop reading for 10 s, are disconnected.
std::unique_ptr<Feed> OpenTcpFeed(const HostPort& where, FeedReport report);

// One datagram per sentence to `destination`. Broadcasting needs the broadcast address given as
// a number.
std::unique_ptr<Feed> OpenUdpFeed(const HostPort& destination, FeedReport report);

// 8N1 at the line's rate. Whole sentences are dropped when the line cannot carry the pace. The
// device's own settings are put back at Close.
std::unique_ptr<Feed> OpenSerialFeed(const SerialLine& line, FeedReport report);

// A new pseudo-terminal in raw mode, open until Close, whose path is reported; consumers open it
// as a serial device. Sentences left unread for more than about a second are discarded, so a
// consumer that opens it late starts with fresh ones. POSIX only: elsewhere it throws FeedError
// (Cause::Unsupported).
std::unique_ptr<Feed> OpenPtyFeed(FeedReport report);
