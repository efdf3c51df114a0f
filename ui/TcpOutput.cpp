#include "ui/TcpOutput.h"

#include <windows.h>

namespace {

// The settings file may hold an IPv6 address in brackets, as it is written beside a port.
std::string WithoutBrackets(const std::string& host) {
  const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
  return bracketed ? host.substr(1, host.size() - 2) : host;
}

// Clients coming and going are reported from the feed's own thread, where no window may be
// touched: they go to the debugger's log.
void DebugNotice(const FeedNotice& notice) {
  OutputDebugStringA(("Trailcast: " + NoticeText(notice)).c_str());
}

}  // namespace

void TcpOutput::Open(const std::string& address, uint16_t port) {
  Close();
  feed_ = OpenTcpFeed({WithoutBrackets(address), port}, DebugNotice);
  Add(*feed_);
}

void TcpOutput::Close() {
  if (!feed_) return;
  Clear();
  feed_->Close();
  feed_.reset();
}
