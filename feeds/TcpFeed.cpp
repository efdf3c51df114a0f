// The TCP server: every client gets each sentence from its connection on, at its own pace, up
// to a bound; one that falls behind is let go rather than holding up the others.
#include <algorithm>
#include <array>
#include <list>

#include "feeds/FeedAddress.h"
#include "feeds/FeedBase.h"
#include "feeds/SentenceLog.h"
#include "feeds/TcpListen.h"

namespace {

using asio::ip::tcp;

constexpr std::size_t kClientBacklog = 1 << 20;
constexpr auto kStallLimit = std::chrono::seconds(10);
constexpr auto kStallCheck = std::chrono::seconds(1);
constexpr auto kAcceptRetry = std::chrono::milliseconds(200);
std::string EndpointText(const tcp::endpoint& endpoint) {
  return HostPortText(endpoint.address().to_string(), endpoint.port());
}

tcp::endpoint ResolveListenAddress(asio::io_context& context, const HostPort& where) {
  const std::optional<tcp::endpoint> endpoint = ListenEndpoint(context, where.host, where.port);
  if (!endpoint) throw FeedError(FeedKind::Tcp, "unknown address '" + where.host + "'");
  return *endpoint;
}

class TcpFeed final : public FeedBase {
 public:
  TcpFeed(const HostPort& where, FeedReport report)
      : FeedBase(FeedKind::Tcp, std::move(report)),
        acceptor_(io_.Context()),
        timer_(io_.Context()) {
    JoinBatches();
    const tcp::endpoint endpoint = ResolveListenAddress(io_.Context(), where);
    const std::string wanted = EndpointText(endpoint);
    const asio::error_code error = Listen(acceptor_, endpoint);
    if (error == asio::error::address_in_use) {
      throw FeedError(FeedKind::Tcp, wanted + " is already in use");
    }
    if (error) {
      throw FeedError(FeedKind::Tcp, "cannot listen on " + wanted + ": " + error.message());
    }
    endpoint_ = EndpointText(acceptor_.local_endpoint());
    Say(FeedOpened{endpoint_});
    asio::post(io_.Context(), [this] {
      Accept();
      WatchStalls();
    });
  }
  ~TcpFeed() override { Close(); }

  std::string Endpoint() const override { return endpoint_; }

 private:
  struct Client {
    Client(tcp::socket&& s, std::string n, const SentenceLog& log, std::function<void()> onProgress,
           std::function<void()> onIdle)
        : socket(std::move(s)),
          name(std::move(n)),
          writer(
              socket, log, kClientBacklog, [this](const asio::error_code&) { onFailure(); },
              std::move(onProgress), std::move(onIdle)) {}
    tcp::socket socket;
    std::string name;
    LogWriter<tcp::socket> writer;
    std::function<void()> onFailure;
    std::array<char, 4096> discard{};
    bool gone = false;
  };
  using ClientPtr = std::shared_ptr<Client>;

  void Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
      if (closing_) return;
      if (error) {
        // Out of descriptors and the like: said once, then tried again shortly rather than spun
        // on; the clients already here go on being served.
        if (!acceptFailing_) Say(AcceptFailure(error));
        acceptFailing_ = true;
        acceptRetry_ = std::make_unique<asio::steady_timer>(io_.Context(), kAcceptRetry);
        acceptRetry_->async_wait([this](const asio::error_code& e) {
          if (!e && !closing_) Accept();
        });
        return;
      }
      if (acceptFailing_) Say(AcceptingAgain{});
      acceptFailing_ = false;
      Admit(std::move(socket));
      Accept();
    });
  }

  static AcceptFailing AcceptFailure(const asio::error_code& error) {
    const bool outOfHandles = error == asio::error::no_descriptors ||
                              error == std::errc::too_many_files_open_in_system ||
                              error == asio::error::no_buffer_space;
    return {outOfHandles, error.message()};
  }

  void Admit(tcp::socket socket) {
    asio::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    // Its writer then tries each write at once (LogWriter).
    socket.non_blocking(true, ignored);
    KeepSendBufferSmall(socket);
    const auto remote = socket.remote_endpoint(ignored);
    auto client = std::make_shared<Client>(std::move(socket),
                                           ignored ? std::string("?") : EndpointText(remote), log_,
                                           nullptr, [this] { CheckDrained(); });
    std::weak_ptr<Client> weak = client;
    client->onFailure = [this, weak] {
      if (auto c = weak.lock()) Disconnect(c, ClientLeft::Why::HungUp);
    };
    clients_.push_back(client);
    Say(ClientConnected{client->name});
    Read(client);
  }

  // What a client sends is read and thrown away, so that its sending never stalls, and so that
  // its hanging up is noticed even when no sentence is due. The end of its input is no hanging
  // up: a client may shut down its sending side only (`nc -q`, `socat -t`) and go on reading; if
  // it has closed altogether, the next write says so.
  void Read(const ClientPtr& client) {
    client->socket.async_read_some(asio::buffer(client->discard),
                                   [this, client](const asio::error_code& error, std::size_t) {
                                     if (client->gone || error == asio::error::eof) return;
                                     if (error) {
                                       Disconnect(client, ClientLeft::Why::HungUp);
                                     } else {
                                       Read(client);
                                     }
                                   });
  }

  void Deliver(const SharedSentence& sentence) override { DeliverTaken({sentence}); }

  // Into the log, all of it, before any client writes: each then writes what it lacks at once.
  void DeliverTaken(const std::vector<SharedSentence>& taken) override {
    if (clients_.empty() || taken.empty()) return;
    for (const SharedSentence& sentence : taken) log_.Append(sentence);
    // Copy: Disconnect changes the list.
    const auto clients = clients_;
    for (const auto& client : clients) {
      if (!client->gone && !client->writer.Appended()) {
        Disconnect(client, ClientLeft::Why::FellBehind);
      }
    }
    Trim();
  }

  // The log keeps what the client furthest behind has still to write. It grows only in Deliver,
  // so trimming there and when a client leaves bounds it; trimming after every client's write
  // would look at every client each time, the cost of a thousand clients squared.
  void Trim() {
    SentenceLog::Index oldest = log_.End();
    for (const auto& client : clients_) oldest = std::min(oldest, client->writer.Place());
    log_.DropBefore(oldest);
  }

  void WatchStalls() {
    timer_.expires_after(kStallCheck);
    timer_.async_wait([this](const asio::error_code& error) {
      if (error || closing_) return;
      const auto now = std::chrono::steady_clock::now();
      const auto clients = clients_;
      for (const auto& client : clients) {
        if (!client->writer.Idle() && now - client->writer.LastProgress() > kStallLimit) {
          Disconnect(client, ClientLeft::Why::StoppedReading);
        }
      }
      WatchStalls();
    });
  }

  void Disconnect(const ClientPtr& client, ClientLeft::Why why) {
    if (client->gone) return;
    client->gone = true;
    client->writer.Stop();
    asio::error_code ignored;
    client->socket.close(ignored);
    clients_.remove(client);
    Trim();
    Say(ClientLeft{client->name, why});
    // Its handlers may be running now; it goes once they have.
    asio::post(io_.Context(), [client] {});
    CheckDrained();
  }

  void BeginClose() override {
    asio::error_code ignored;
    acceptor_.close(ignored);
    timer_.cancel();
    if (acceptRetry_) acceptRetry_->cancel();
  }

  bool Drained() const override {
    for (const auto& client : clients_) {
      if (!client->writer.Idle()) return false;
    }
    return true;
  }

  std::size_t EndClose() override {
    for (const auto& client : clients_) {
      asio::error_code ignored;
      client->socket.shutdown(tcp::socket::shutdown_both, ignored);
      client->socket.close(ignored);
    }
    clients_.clear();
    // A client's backlog is the client's: it is let go at its bound, not counted here.
    return 0;
  }

  tcp::acceptor acceptor_;
  asio::steady_timer timer_;
  std::unique_ptr<asio::steady_timer> acceptRetry_;
  SentenceLog log_;
  std::list<ClientPtr> clients_;
  std::string endpoint_;
  bool acceptFailing_ = false;
};

}  // namespace

std::unique_ptr<Feed> OpenTcpFeed(const HostPort& where, FeedReport report) {
  return std::make_unique<TcpFeed>(where, std::move(report));
}
