#pragma once
// What the page server reads of a request: its method and path. Only the head is read, at most
// kMaxRequestHead bytes; a body is never read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kMaxRequestHead = 8192;

struct HttpRequest {
  std::string method;
  std::string path;                 // percent-decoded, without the query
  std::optional<std::string> host;  // the Host header's value, if the request has one
};

// Whether a request naming `host` in its Host header is one for a server on loopback reached as
// `ownHost` (its address as the page's URL gives it): that address or a loopback name or
// address, with or without a port. A web page elsewhere that has its own name resolve to
// 127.0.0.1 ("DNS rebinding") still sends its own name, and is refused.
bool IsLoopbackHost(std::string_view host, std::string_view ownHost);

// Whether a Host header's value is a host as a URL names it, with or without a port: a name of
// letters, digits and the few marks a URL's name may hold, an IPv4 address, or an IPv6 one in
// brackets; then ":" and a port up to 65535. A request without one, or with another value, is
// answered 400, as HTTP/1.1 asks.
bool IsWellFormedHost(std::string_view host);

// The request line of `head` taken apart; none when it is no HTTP/1.x request line, the path is
// not an origin-form one ("/..."), a header line is folded onto the one before, or Host comes
// twice: such a request is answered 400.
std::optional<HttpRequest> ParseRequestHead(std::string_view head);

// The whole response to what is no stream: the status line, the headers, the body unless HEAD.
std::string HttpResponse(int status, std::string_view contentType, std::string_view body,
                         bool withBody);
