#pragma once
// The window's TCP server as an output of the replay: while it is open, every sentence in the
// standard form, ending in CR LF, to each connected client. Switched on and off from the system
// menu, also while a replay runs.
#include <memory>
#include <string>

#include "feeds/Feed.h"
#include "outputs/FeedOutput.h"

class TcpOutput : public FeedOutput {
 public:
  // Starts the server on address (a host name or an address, IPv6 with or without brackets) and
  // port. A port in use or a bad address raises FeedError with the reason; the output then stays
  // closed.
  void Open(const std::string& address, uint16_t port);
  // Writes out what is queued and stops the server; nothing to do when it is closed.
  void Close();
  bool IsOpen() const { return feed_ != nullptr; }

 private:
  std::unique_ptr<Feed> feed_;
};
