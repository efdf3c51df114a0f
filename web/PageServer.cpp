#include "web/PageServer.h"

#include <array>
#include <set>
#include <thread>

#include "feeds/TcpListen.h"
#include "platform/Exceptions.h"
#include "web/HttpRequest.h"
#include "web/PageFiles.h"

namespace {

using asio::ip::tcp;

constexpr std::chrono::milliseconds kRequestLimit = std::chrono::seconds(10);
constexpr char kStreamHead[] =
    "HTTP/1.1 200 OK\r\n"
    "Content-Type: text/event-stream; charset=utf-8\r\n"
    "Cache-Control: no-cache\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Connection: close\r\n"
    "\r\n";
// An event stream's comment: the page reads past it.
constexpr char kHeartbeatLine[] = ":\n\n";

}  // namespace

struct PageServer::Impl {
  class Connection;

  Impl(EventHub& h, StreamTimes t) : hub(h), times(t), acceptor(io) {}

  void Accept();
  void Closed(Connection* connection);
  // Closes the stream that has read least recently; false when there is none.
  bool LetLaggardGo();

  EventHub& hub;
  const StreamTimes times;
  asio::io_context io;
  tcp::acceptor acceptor;
  std::set<std::shared_ptr<Connection>> connections;  // the I/O thread's alone
  std::thread thread;
  uint16_t port = 0;
  std::string urlHost;
  bool loopback = false;  // listening on a loopback address alone
  uint64_t streamsStarted = 0;
};

class PageServer::Impl::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Impl& server, tcp::socket socket)
      : server_(server), socket_(std::move(socket)), timer_(server.io), head_(kMaxRequestHead) {}

  void Start() {
    auto self = shared_from_this();
    Arm(kRequestLimit, Then::Close);
    asio::async_read_until(socket_, head_, "\r\n\r\n",
                           [self](const asio::error_code& error, size_t) {
                             if (error) return self->Close();
                             self->Answer();
                           });
  }

  void Close() {
    // A failing read, a failing write and the deadline can each lead here, so only the first call
    // does the work.
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    timer_.cancel();
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    if (client_) server_.hub.Leave(client_);
    // This drops the server's reference, so the caller must hold one of its own while Close runs.
    server_.Closed(this);
  }

  bool Follows() const { return client_ && !closed_; }
  // Since when the page has taken nothing that was sent to it: now, when it took all.
  std::chrono::steady_clock::time_point UnreadSince(
      std::chrono::steady_clock::time_point now) const {
    return writing_ ? lastTaken_ : now;
  }
  uint64_t StreamNumber() const { return streamNumber_; }

 private:
  enum class Then { Close, Beat };

  // The one timer: the limit of a request or a write, or the next heartbeat. Arming it again
  // stands in for the time before; a wait that had already run out is passed over.
  void Arm(std::chrono::milliseconds after, Then then) {
    const uint64_t armed = ++armed_;
    timer_.expires_after(after);
    std::weak_ptr<Connection> weak = shared_from_this();
    timer_.async_wait([weak, armed, then](const asio::error_code& error) {
      const auto self = weak.lock();
      if (!self || error || armed != self->armed_) return;
      if (then == Then::Close) return self->Close();
      self->Beat();
    });
  }

  void Answer() {
    const std::string head(asio::buffers_begin(head_.data()), asio::buffers_end(head_.data()));
    const std::optional<HttpRequest> request = ParseRequestHead(head);
    if (!request || !request->host || !IsWellFormedHost(*request->host))
      return Reply(HttpResponse(400, "text/plain; charset=utf-8", "Bad request\n", true));
    // A page on loopback answers only requests sent to a loopback name: no other web site's
    // page gets at it by having its own name point here.
    if (server_.loopback && !IsLoopbackHost(*request->host, server_.urlHost)) {
      return Reply(HttpResponse(403, "text/plain; charset=utf-8", "Not this host\n", true));
    }
    const bool get = request->method == "GET", headOnly = request->method == "HEAD";
    if (!get && !headOnly) {
      return Reply(HttpResponse(405, "text/plain; charset=utf-8", "Only GET\n", true));
    }
    if (request->path == "/events") return headOnly ? Reply(kStreamHead) : Stream();
    if (const PageFile* file = FindPageFile(request->path)) {
      return Reply(HttpResponse(200, file->contentType, file->content, get));
    }
    Reply(HttpResponse(404, "text/plain; charset=utf-8", "Not found\n", get));
  }

  // Writes the whole answer, then closes.
  void Reply(std::string answer) {
    out_ = std::move(answer);
    auto self = shared_from_this();
    Arm(server_.times.stallLimit, Then::Close);
    asio::async_write(socket_, asio::buffer(out_), [self](const asio::error_code&, size_t) {
      // The peer reads its answer to the end before the connection goes.
      asio::error_code ignored;
      self->socket_.shutdown(tcp::socket::shutdown_send, ignored);
      self->Drain();
    });
  }

  // Reads what the peer still sends until it closes: after an answer, so that closing loses
  // none of it; on a stream, to see the page go.
  void Drain() {
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(scratch_), [self](const asio::error_code& error, size_t) {
      if (error) return self->Close();
      self->Drain();
    });
  }

  void Stream() {
    std::weak_ptr<Connection> weak = shared_from_this();
    asio::io_context& io = server_.io;
    const auto wake = [weak, &io] {
      asio::post(io, [weak] {
        if (auto self = weak.lock()) self->Pump();
      });
    };
    client_ = server_.hub.Join(wake);
    if (!client_ && server_.LetLaggardGo()) client_ = server_.hub.Join(wake);
    if (!client_) {
      return Reply(HttpResponse(503, "text/plain; charset=utf-8", "Too many pages\n", true));
    }
    streamNumber_ = ++server_.streamsStarted;
    lastTaken_ = std::chrono::steady_clock::now();
    out_ = kStreamHead;
    Write();
    // A page sends nothing on its stream: the read ends when it goes away.
    Drain();
  }

  void Pump() {
    // A heartbeat on its way: its end pumps.
    if (closed_ || writing_) return;
    switch (server_.hub.Take(*client_, out_)) {
      case NextEvent::Text:
        return Write();
      case NextEvent::Idle:
        return Arm(server_.times.heartbeat, Then::Beat);
      case NextEvent::Gone:
        return Close();
    }
  }

  void Beat() {
    if (closed_ || writing_) return;
    out_ = kHeartbeatLine;
    Write();
  }

  void Write() {
    auto self = shared_from_this();
    writing_ = true;
    Arm(server_.times.stallLimit, Then::Close);
    asio::async_write(socket_, asio::buffer(out_), [self](const asio::error_code& error, size_t) {
      self->writing_ = false;
      if (error) return self->Close();
      self->lastTaken_ = std::chrono::steady_clock::now();
      self->Pump();
    });
  }

  Impl& server_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  uint64_t armed_ = 0;
  asio::streambuf head_;
  std::string out_;
  std::array<char, 1024> scratch_{};
  std::shared_ptr<EventClient> client_;
  bool closed_ = false;
  bool writing_ = false;
  std::chrono::steady_clock::time_point lastTaken_;
  uint64_t streamNumber_ = 0;
};

bool PageServer::Impl::LetLaggardGo() {
  const auto now = std::chrono::steady_clock::now();
  std::shared_ptr<Connection> laggard;
  for (const auto& connection : connections) {
    if (!connection->Follows()) continue;
    const bool before = !laggard || connection->UnreadSince(now) < laggard->UnreadSince(now) ||
                        (connection->UnreadSince(now) == laggard->UnreadSince(now) &&
                         connection->StreamNumber() < laggard->StreamNumber());
    if (before) laggard = connection;
  }
  if (!laggard) return false;
  laggard->Close();
  return true;
}

void PageServer::Impl::Accept() {
  acceptor.async_accept([this](const asio::error_code& error, tcp::socket socket) {
    // The destructor closes the acceptor. Not accepting again then leaves the I/O thread without
    // work, so it can end.
    if (!acceptor.is_open()) return;
    // Beyond the limit the socket is not kept, and it closes when this handler returns.
    if (!error && connections.size() < kMaxConnections) {
      asio::error_code ignored;
      KeepSendBufferSmall(socket);
      // Without this, small events could be held back to be joined with later ones.
      socket.set_option(tcp::no_delay(true), ignored);
      auto connection = std::make_shared<Connection>(*this, std::move(socket));
      connections.insert(connection);
      connection->Start();
    }
    // Out of descriptors: the next try after a pause, not in a spin.
    if (error && error != asio::error::operation_aborted) {
      auto pause = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(200));
      // The handler holds the timer it waits on, which would otherwise be destroyed and cancelled
      // at once.
      pause->async_wait([this, pause](const asio::error_code&) { Accept(); });
      return;
    }
    Accept();
  });
}

// The set is ordered by shared pointers and only a plain one is at hand, hence the walk.
void PageServer::Impl::Closed(Connection* connection) {
  for (auto it = connections.begin(); it != connections.end(); ++it) {
    if (it->get() == connection) {
      connections.erase(it);
      return;
    }
  }
}

PageServer::PageServer(const std::string& address, uint16_t port, EventHub& hub, StreamTimes times)
    : impl_(std::make_unique<Impl>(hub, times)) {
  const std::optional<tcp::endpoint> endpoint = ListenEndpoint(impl_->io, address, port);
  if (!endpoint) throw Exception("unknown address '" + address + "'");
  tcp::acceptor& acceptor = impl_->acceptor;
  const asio::error_code error = Listen(acceptor, *endpoint);
  if (error == asio::error::address_in_use) {
    throw Exception("port " + std::to_string(port) + " is in use");
  }
  if (error == std::errc::address_not_available) {
    throw Exception(address + " is not an address of this computer");
  }
  if (error) {
    throw Exception("cannot listen on " + address + " port " + std::to_string(port) + ": " +
                    error.message());
  }
  const tcp::endpoint bound = acceptor.local_endpoint();
  impl_->port = bound.port();
  // A server on every address is reached on this computer by its loopback one.
  const asio::ip::address reached = !bound.address().is_unspecified() ? bound.address()
                                    : bound.address().is_v6()
                                        ? asio::ip::address(asio::ip::address_v6::loopback())
                                        : asio::ip::address(asio::ip::address_v4::loopback());
  const std::string host = reached.to_string();
  impl_->urlHost = reached.is_v6() ? "[" + host + "]" : host;
  impl_->loopback = bound.address().is_loopback();
  impl_->Accept();
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

PageServer::~PageServer() {
  // The connections belong to the I/O thread, so closing is posted to it. The acceptor goes first
  // so that no new connection joins while the set is emptied. The join then waits for the
  // remaining handlers, which may include an accept pause of up to 200 ms.
  asio::post(impl_->io, [impl = impl_.get()] {
    asio::error_code ignored;
    impl->acceptor.close(ignored);
    // Closing takes each out of the set.
    while (!impl->connections.empty()) {
      // A copy of the pointer, because Close erases the set's own while the object is still in
      // use.
      const auto connection = *impl->connections.begin();
      connection->Close();
    }
  });
  impl_->thread.join();
}

uint16_t PageServer::Port() const { return impl_->port; }

std::string PageServer::UrlHost() const { return impl_->urlHost; }
