/*
 * Puts the option that asked for a feed in front of its notices and errors, by way of OptionOf().
 */
#include "cli/FeedWords.h"

const char* OptionOf(FeedKind feed) {
  switch (feed) {
    case FeedKind::Tcp:
      return "--tcp";
    case FeedKind::Udp:
      return "--udp";
    case FeedKind::Serial:
      return "--serial";
    case FeedKind::Pty:
      return "--pty";
  }
  // Reached just for a value outside the four kinds, so that the function still returns a text.
  return "--tcp";
}

std::string Worded(const FeedNotice& notice) {
  return std::string(OptionOf(notice.feed)) + ": " + NoticeText(notice);
}

std::string Worded(const FeedError& error) {
  std::string text = std::string(OptionOf(error.Feed())) + ": " + error.Message();
  // The nearest thing this system has, which the command line offers too.
  if (error.Feed() == FeedKind::Pty && error.Why() == FeedError::Cause::Unsupported) {
    text += "; use --serial with one end of a virtual COM port pair";
  }
  return text;
}
