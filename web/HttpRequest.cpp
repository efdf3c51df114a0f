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

// Header names and host names are told apart without regard to case.
bool NameIs(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
    if (c != lower[i]) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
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
  const std::string_view version = line.substr(space2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return std::nullopt;
  std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
  if (target.empty() || target[0] != '/') return std::nullopt;
  target = target.substr(0, target.find_first_of("?#"));
  std::optional<std::string> path = PercentDecoded(target);
  if (!path) return std::nullopt;
  HttpRequest request{std::string(line.substr(0, space1)), std::move(*path), std::nullopt};
  // The headers, one a line; only Host is read.
  for (size_t at = lineEnd; at != std::string_view::npos && at + 2 < head.size();) {
    const size_t start = at + 2, end = head.find("\r\n", start);
    const std::string_view header = head.substr(start, end - start);
    at = end;
    // A folded line would go on the header before it, the Host one among them.
    if (!header.empty() && (header[0] == ' ' || header[0] == '\t')) return std::nullopt;
    const size_t colon = header.find(':');
    if (colon != 4 || !NameIs(header.substr(0, colon), "host")) continue;
    if (request.host) return std::nullopt;  // two Host headers: no sound request
    request.host = std::string(Trimmed(header.substr(colon + 1)));
  }
  return request;
}

bool IsWellFormedHost(std::string_view host) {
  std::string_view name = host;
  if (!host.empty() && host[0] == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view address = host.substr(1, close - 1);
    if (address.find(':') == std::string_view::npos ||
        address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) {
      return false;
    }
    name = {};
    host.remove_prefix(close + 1);
  } else {
    name = host.substr(0, host.find(':'));
    host.remove_prefix(name.size());
  }
  // A URL's name: unreserved marks, sub-delimiters and percent escapes.
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos;
    if (plain) continue;
    if (c != '%' || i + 2 >= name.size() || HexDigit(name[i + 1]) < 0 ||
        HexDigit(name[i + 2]) < 0) {
      return false;
    }
    i += 2;
  }
  if (host.empty()) return true;
  if (host[0] != ':') return false;
  const std::string_view port = host.substr(1);
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  unsigned long number = 0;
  for (const char digit : port) number = number * 10 + static_cast<unsigned long>(digit - '0');
  return number <= 65535;
}

bool IsLoopbackHost(std::string_view host, std::string_view ownHost) {
  // The port, after the last colon that follows the name or the bracketed address.
  const size_t bracket = host.rfind(']');
  const size_t colon = host.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    host = host.substr(0, colon);
  }
  return NameIs(host, "localhost") || host == "127.0.0.1" || host == "[::1]" || host == ownHost;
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
