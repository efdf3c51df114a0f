#pragma once
// What a feed tells while it runs, as values: each host puts them in its own words (the command
// line names its options, the window its server).
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

enum class FeedKind { Tcp, Udp, Serial, Pty };

// The feed is ready where nobody could know in advance: the address a server listens on (the
// port the system chose for port 0), the path of a new pseudo-terminal.
struct FeedOpened {
  std::string endpoint;
};

struct ClientConnected {
  std::string client;  // "address:port", or "?" when the system cannot tell
};

struct ClientLeft {
  enum class Why { HungUp, FellBehind, StoppedReading };
  std::string client;
  Why why;
};

// A server cannot take new clients; those connected go on being served. Said once, until
// AcceptingAgain.
struct AcceptFailing {
  bool outOfHandles;   // out of file handles: new clients wait until one is free
  std::string reason;  // the system's words
};

struct AcceptingAgain {};

// At Close: sentences not sent because they came faster than the output took them.
struct SentencesDropped {
  std::uint64_t dropped;
  std::uint64_t sent;
  std::string endpoint;
};

// An output that failed: for good (a serial device that went away: nothing more goes to it), or
// for now (a datagram without a route: the next ones are tried). Said once.
struct OutputFailed {
  std::string endpoint;
  std::string reason;  // the system's words
  bool forGood;
};

struct FeedNotice {
  using What = std::variant<FeedOpened, ClientConnected, ClientLeft, AcceptFailing, AcceptingAgain,
                            SentencesDropped, OutputFailed>;
  FeedKind feed;
  What what;

  // A fault the user must hear of, also when notices are not wanted.
  bool IsError() const {
    return std::holds_alternative<AcceptFailing>(what) ||
           std::holds_alternative<OutputFailed>(what);
  }
};

// The notice in plain words, without naming an option or a window ("client 127.0.0.1:40312
// connected"): each host puts its own name in front.
std::string NoticeText(const FeedNotice& notice);

// Called from the feed's own thread (and from Close()'s caller); it must be safe to call from
// there, and must not block: the feed waits for it.
using FeedReport = std::function<void(const FeedNotice& notice)>;
