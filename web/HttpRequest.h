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

// The request line of `head` taken apart; none when it is no HTTP/1.x request line or the
// path is not an origin-form one ("/..."): such a request is answered 400.
std::optional<HttpRequest> ParseRequestHead(std::string_view head);

// The whole response to what is no stream: the status line, the headers, the body unless HEAD.
std::string HttpResponse(int status, std::string_view contentType, std::string_view body,
                         bool withBody);
