// UDP: one datagram per sentence to one destination.
#include "feeds/FeedAddress.h"
#include "feeds/FeedBase.h"

namespace {

using asio::ip::udp;

class UdpFeed final : public FeedBase {
 public:
  UdpFeed(const HostPort& where, FeedReport report)
      : FeedBase(FeedKind::Udp, std::move(report)), socket_(io_.Context()) {
    asio::error_code error;
    udp::endpoint destination;
    const asio::ip::address literal = asio::ip::make_address(where.host, error);
    const bool isLiteral = !error;
    if (isLiteral) {
      destination = {literal, where.port};
    } else {
      udp::resolver resolver(io_.Context());
      const auto results = resolver.resolve(where.host, std::to_string(where.port),
                                            udp::resolver::address_configured, error);
      if (error || results.empty()) {
        throw FeedError(FeedKind::Udp, "unknown host '" + where.host + "'");
      }
      destination = *results.begin();
    }
    endpoint_ = HostPortText(destination.address().to_string(), destination.port());
    socket_.open(destination.protocol(), error);
    // Connecting checks the destination now; the system refuses a broadcast address unless the
    // socket allows broadcasting, which it does only for an address the user wrote out.
    if (!error) socket_.connect(destination, error);
    if (error == asio::error::access_denied) {
      if (!isLiteral) {
        throw FeedError(FeedKind::Udp, where.host +
                                           " is a broadcast address; give it as a number (" +
                                           endpoint_ + ") to broadcast");
      }
      socket_.set_option(asio::socket_base::broadcast(true), error);
      if (!error) socket_.connect(destination, error);
    }
    if (!error) socket_.non_blocking(true, error);
    if (error) {
      throw FeedError(FeedKind::Udp, "cannot send to " + endpoint_ + ": " + error.message());
    }
  }
  ~UdpFeed() override { Close(); }

  std::string Endpoint() const override { return endpoint_; }

 private:
  // A datagram is handed to the system whole or not at all, at once: when it has no room
  // (would block), the sentence is dropped. Other errors (no route, say) are said once; the
  // sentences keep being tried, since a network may come back.
  void Deliver(const SharedSentence& sentence) override {
    asio::error_code error;
    socket_.send(asio::buffer(*sentence), 0, error);
    // "Connection refused" only says nobody listened to an earlier datagram.
    if (!error || error == asio::error::connection_refused) return;
    ++dropped_;
    if (error != asio::error::would_block && !failureSaid_) {
      Say(OutputFailed{endpoint_, error.message(), false});
      failureSaid_ = true;
    }
  }

  bool Drained() const override { return true; }

  std::size_t EndClose() override {
    asio::error_code ignored;
    socket_.close(ignored);
    return 0;
  }

  udp::socket socket_;
  std::string endpoint_;
  bool failureSaid_ = false;
};

}  // namespace

std::unique_ptr<Feed> OpenUdpFeed(const HostPort& destination, FeedReport report) {
  return std::make_unique<UdpFeed>(destination, std::move(report));
}
