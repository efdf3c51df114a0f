#include "ui/TcpOutput.h"

#include <windows.h>

namespace {

// Clients coming and going are reported from the feed's own thread, where no window may be
// touched: they go to the debugger's log.
void DebugNotice(const std::string& text) { OutputDebugStringA(("Trailcast: " + text).c_str()); }

}  // namespace

void TcpOutput::Open(const std::string& address, uint16_t port) {
  Close();
  // An IPv6 address needs its brackets to be told apart from the port.
  const bool ipv6 = address.find(':') != std::string::npos && address.front() != '[';
  const std::string host = ipv6 ? "[" + address + "]" : address;
  feed_ = OpenTcpFeed(host + ":" + std::to_string(port), DebugNotice);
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
