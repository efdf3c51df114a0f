#pragma once
// How our TCP servers (the TCP feed, the live map page) listen and serve: the address they
// listen on, the listening socket, and a connection's send buffer. Each words its own errors.
#include <optional>
#include <string>

#include "feeds/AsioHeaders.h"

// The address `host` names for listening on `port`: a literal address as it is, a name as the
// resolver gives it; none when it names nothing.
std::optional<asio::ip::tcp::endpoint> ListenEndpoint(asio::io_context& context,
                                                      const std::string& host, uint16_t port);

// Opens `acceptor`, binds it to `endpoint` and listens; the error as the system gives it
// (asio::error::address_in_use for a port another server holds, on Windows too).
asio::error_code Listen(asio::ip::tcp::acceptor& acceptor, const asio::ip::tcp::endpoint& endpoint);

// A connection's send buffer kept small, so that a client that falls behind shows in our own
// bounded queue, not in a kernel buffer that grows to megabytes.
void KeepSendBufferSmall(asio::ip::tcp::socket& socket);
