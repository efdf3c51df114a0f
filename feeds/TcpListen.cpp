/*
 * Turns a host and port into an endpoint, opens a listening socket on it and bounds the send
 * buffer of a connection. Failures come back as an empty result or an error code, and a send
 * buffer that cannot be set is passed over.
 */
#include "feeds/TcpListen.h"

namespace {

using asio::ip::tcp;

constexpr int kSocketSendBuffer = 64 * 1024;
#ifdef _WIN32
// On Windows SO_REUSEADDR would let a second server take a port that is in use.
constexpr bool kReuseAddress = false;
#else
constexpr bool kReuseAddress = true;
#endif

}  // namespace

std::optional<tcp::endpoint> ListenEndpoint(asio::io_context& context, const std::string& host,
                                            uint16_t port) {
  asio::error_code error;
  const asio::ip::address literal = asio::ip::make_address(host, error);
  if (!error) return tcp::endpoint{literal, port};
  tcp::resolver resolver(context);
  // Blocks while the name is looked up; of several addresses the first is taken.
  const auto results =
      resolver.resolve(host, std::to_string(port),
                       tcp::resolver::passive | tcp::resolver::address_configured, error);
  if (error || results.empty()) return std::nullopt;
  return *results.begin();
}

asio::error_code Listen(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
  asio::error_code error;
  acceptor.open(endpoint.protocol(), error);
  // Has to come before bind: on POSIX it lets a restarted server bind while old connections on the
  // port are still in TIME_WAIT.
  if (!error && kReuseAddress) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  return error;
}

void KeepSendBufferSmall(tcp::socket& socket) {
  asio::error_code ignored;
  socket.set_option(asio::socket_base::send_buffer_size(kSocketSendBuffer), ignored);
}
