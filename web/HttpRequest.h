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
  std::string path;  // percent-decoded, without the query
};

// The request line of `head` taken apart; none when it is no HTTP/1.x request line or the
// path is not an origin-form one ("/..."): such a request is answered 400.
std::optional<HttpRequest> ParseRequestHead(std::string_view head);

// The whole response to what is no stream: the status line, the headers, the body unless HEAD.
std::string HttpResponse(int status, std::string_view contentType, std::string_view body,
                         bool withBody);
