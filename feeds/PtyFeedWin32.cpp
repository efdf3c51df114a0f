#include "feeds/Feed.h"
#include "platform/Exceptions.h"

std::unique_ptr<Feed> OpenPtyFeed(FeedReport) {
  throw Exception(
      "--pty: pseudo-terminals are not available on Windows; use --serial with one "
      "end of a virtual COM port pair");
}
