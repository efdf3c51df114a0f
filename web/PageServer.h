#pragma once
// The page server: HTTP/1.1 on one I/O thread of its own (Asio). It answers GET and HEAD for the
// built-in files (web/PageFiles.h) and for /events, the event stream each page follows; anything
// else is a 404 (405 for other methods). Every answer but the stream closes its connection.
// A stream is written from the page's queue in the EventHub; one whose write does not finish
// within kStallLimit is dropped, as is one whose queue passes its bound.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "web/EventHub.h"

inline constexpr auto kStallLimit = std::chrono::seconds(10);
// Connections beyond this many at once are closed at once.
inline constexpr size_t kMaxConnections = 512;

class PageServer {
 public:
  // Listening when it returns; raises Exception ("port 8080 is in use") when it cannot.
  PageServer(const std::string& address, uint16_t port, EventHub& hub);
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
