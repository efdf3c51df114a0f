/*
 * Puts each kind of notice into one English phrase. NoticeText visits the variant and picks the
 * wording by the type it holds, leaving client departures and output failures to two helpers. The
 * feed's kind changes the wording only for an opened feed and a failed output.
 */
#include "feeds/FeedNotice.h"

#include <type_traits>

namespace {

// The limits are spelled out in these texts, so they have to change together with the limits
// themselves. The return after the switch serves values outside the enumeration.
std::string WhyLeft(ClientLeft::Why why) {
  switch (why) {
    case ClientLeft::Why::HungUp:
      return "disconnected";
    case ClientLeft::Why::FellBehind:
      return "dropped: more than 1 MiB behind";
    case ClientLeft::Why::StoppedReading:
      return "dropped: not reading for 10 s";
  }
  return "disconnected";
}

// The wording follows the feed's kind and does not read forGood; Tcp and Pty share the default.
std::string FailureText(FeedKind feed, const OutputFailed& failed) {
  switch (feed) {
    case FeedKind::Udp:
      return "sending to " + failed.endpoint + " failed: " + failed.reason;
    case FeedKind::Serial:
      return "writing to " + failed.endpoint + " failed (" + failed.reason +
             "); no more sentences go to it";
    default:
      return "writing to " + failed.endpoint + " failed: " + failed.reason;
  }
}

}  // namespace

std::string NoticeText(const FeedNotice& notice) {
  const FeedKind feed = notice.feed;
  return std::visit(
      [feed](const auto& n) -> std::string {
        using T = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<T, FeedOpened>) {
          return feed == FeedKind::Tcp ? "listening on " + n.endpoint : n.endpoint;
        } else if constexpr (std::is_same_v<T, ClientConnected>) {
          return "client " + n.client + " connected";
        } else if constexpr (std::is_same_v<T, ClientLeft>) {
          return "client " + n.client + " " + WhyLeft(n.why);
        } else if constexpr (std::is_same_v<T, AcceptFailing>) {
          return n.outOfHandles ? "out of file handles (" + n.reason +
                                      "): new clients wait until one is free; those connected "
                                      "are still served"
                                : "cannot take a new client (" + n.reason + "); trying again";
        } else if constexpr (std::is_same_v<T, AcceptingAgain>) {
          return "taking new clients again";
        } else if constexpr (std::is_same_v<T, SentencesDropped>) {
          return std::to_string(n.dropped) + " of " + std::to_string(n.sent) +
                 " sentences dropped on " + n.endpoint +
                 ": they came faster than it could take them";
        } else {
          // A new alternative in FeedNotice::What without a branch above stops the build here.
          static_assert(std::is_same_v<T, OutputFailed>);
          return FailureText(feed, n);
        }
      },
      notice.what);
}
