#pragma once
// The page server: HTTP/1.1 on one I/O thread of its own (Asio). It answers GET and HEAD for the
// built-in files (web/PageFiles.h) and for /events, the event stream each page follows; anything
// else is a 404 (405 for other methods). Every answer but the stream closes its connection.
// A request whose Host header is missing, doubled or no host[:port] is answered 400.
// A stream is written from the page's queue in the EventHub; one whose write does not finish
// within kStallLimit is dropped, as is one whose queue passes its bound. A stream with nothing
// to send is sent a comment line every kHeartbeat, so that one nobody reads any more comes to
// its write limit, and proxies and browsers keep it. When the most pages the hub takes follow
// already, the one that has read least recently (its write waiting longest; of those that took
// all, the first to come) gives way to the new one: no number of streams that never read keeps
// a page out.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "web/EventHub.h"

inline constexpr auto kStallLimit = std::chrono::seconds(10);
inline constexpr auto kHeartbeat = std::chrono::seconds(15);
// Connections beyond this many at once are closed at once.
inline constexpr size_t kMaxConnections = 512;

struct StreamTimes {
  std::chrono::milliseconds heartbeat = kHeartbeat;
  std::chrono::milliseconds stallLimit = kStallLimit;
};

class PageServer {
 public:
  // Listening when it returns; raises Exception ("port 8080 is in use") when it cannot.
  PageServer(const std::string& address, uint16_t port, EventHub& hub, StreamTimes times = {});
  ~PageServer();  // every connection closed
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  uint16_t Port() const;
  // The address as a URL names it: "127.0.0.1", "[::1]"; the loopback one for a server on
  // every address (0.0.0.0, ::).
  std::string UrlHost() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
