#pragma once
// A feed that cannot be opened, or a feed's text that is not an address: the reason, in words
// without the host's own terms, for the host to put in context ("--tcp: ...", "Cannot serve
// NMEA on TCP port 10110: ...").
#include "feeds/FeedNotice.h"
#include "platform/Exceptions.h"

class FeedError : public Exception {
 public:
  // Unsupported: this kind of feed does not exist on this system.
  enum class Cause { Failed, Unsupported };

  FeedError(FeedKind feed, std::string reason, Cause cause = Cause::Failed)
      : Exception(std::move(reason)), feed_(feed), cause_(cause) {}
  FeedKind Feed() const { return feed_; }
  Cause Why() const { return cause_; }

 private:
  FeedKind feed_;
  Cause cause_;
};
