/*
 * Answers each request for a pseudo-terminal on Windows by throwing.
 */
#include "feeds/Feed.h"

std::unique_ptr<Feed> OpenPtyFeed(FeedReport) {
  throw FeedError(FeedKind::Pty, "pseudo-terminals are not available on Windows",
                  FeedError::Cause::Unsupported);
}
