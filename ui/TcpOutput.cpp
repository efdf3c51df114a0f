#include "ui/TcpOutput.h"

#include <windows.h>

#include <type_traits>

namespace {

// The settings file may hold an IPv6 address in brackets, as it is written beside a port.
std::string WithoutBrackets(const std::string& host) {
  const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
  return bracketed ? host.substr(1, host.size() - 2) : host;
}

std::string ServerNoticeText(const FeedNotice& notice) {
  return std::visit(
      [](const auto& n) -> std::string {
        using T = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<T, FeedOpened>) {
          return "listening on " + n.endpoint;
        } else if constexpr (std::is_same_v<T, ClientConnected>) {
          return "client " + n.client + " connected";
        } else if constexpr (std::is_same_v<T, ClientLeft>) {
          return "client " + n.client +
                 (n.why == ClientLeft::Why::HungUp       ? " disconnected"
                  : n.why == ClientLeft::Why::FellBehind ? " dropped: more than 1 MiB behind"
                                                         : " dropped: not reading for 10 s");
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
          return "sending to " + n.endpoint + " failed: " + n.reason;
        }
      },
      notice.what);
}

// Clients coming and going are reported from the feed's own thread, where no window may be
// touched: they go to the debugger's log.
void DebugNotice(const FeedNotice& notice) {
  OutputDebugStringA(("Trailcast: " + ServerNoticeText(notice)).c_str());
}

}  // namespace

void TcpOutput::Open(const std::string& address, uint16_t port) {
  Close();
  feed_ = OpenTcpFeed({WithoutBrackets(address), port}, DebugNotice);
}

void TcpOutput::Close() {
  if (!feed_) return;
  feed_->Close();
  feed_.reset();
}

void TcpOutput::Send(const SentenceTexts& sentence, SentenceKind) {
  // A replay started before the server builds no standard form: nothing to carry until the next.
  if (!feed_ || sentence.standard.empty()) return;
  line_.assign(sentence.standard);
  line_ += "\r\n";
  feed_->Send(line_);
}
