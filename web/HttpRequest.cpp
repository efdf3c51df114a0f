/*
 * Parses the first line of an HTTP request into a method and a decoded path, and builds complete
 * responses as one string. ParseRequestHead checks the form of the line only; whether the method
 * is supported or the path exists is for the caller to decide.
 */
#include "web/HttpRequest.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie within the text, so a trailing "%2" makes the whole path invalid
    // instead of being copied as it is.
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 503:
      return "Service Unavailable";
  }
  return "Error";
}

}  // namespace

std::optional<HttpRequest> ParseRequestHead(std::string_view head) {
  const size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const size_t space1 = line.find(' ');
  const size_t space2 = line.find(' ', space1 == std::string_view::npos ? 0 : space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos || space1 == 0) {
    return std::nullopt;
  }
  // The version is everything after the second space, so a line with an extra space fails this
  // comparison.
  const std::string_view version = line.substr(space2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return std::nullopt;
  std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
  if (target.empty() || target[0] != '/') return std::nullopt;
  // The query is cut off before decoding, so an encoded "%3F" stays part of the path: "/a%3Fb?x=1"
  // gives "/a?b".
  target = target.substr(0, target.find_first_of("?#"));
  std::optional<std::string> path = PercentDecoded(target);
  if (!path) return std::nullopt;
  return HttpRequest{std::string(line.substr(0, space1)), std::move(*path)};
}

std::string HttpResponse(int status, std::string_view contentType, std::string_view body,
                         bool withBody) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  out += "Content-Type: ";
  out.append(contentType);
  // The length is that of the body even when the body is left out, so HEAD gets the same headers
  // as GET.
  out += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  if (status == 405) out += "Allow: GET, HEAD\r\n";
  out += "X-Content-Type-Options: nosniff\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
  if (withBody) out.append(body);
  return out;
}
