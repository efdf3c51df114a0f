// The request line as the page server reads it: only origin-form paths, decoded, the query left
// off; and the built-in files found by their exact paths only.
#include "web/HttpRequest.h"

#include <gtest/gtest.h>

#include "web/PageFiles.h"

namespace {

TEST(ParseRequestHead, TakesMethodAndDecodedPath) {
  // The escape %2e is decoded but ".." is not resolved, so /../etc/passwd comes out as it stands;
  // the lookup by exact path below has no file for a path of that kind. Refused are a full URL, a
  // path without its leading slash, a bad escape, another protocol and a missing version.
  struct Case {
    const char* head;
    const char* method;  // nullptr: refused
    const char* path;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/"},
      {"GET /events?x=1 HTTP/1.1\r\n\r\n", "GET", "/events"},
      {"HEAD /page.js#a HTTP/1.0\r\n\r\n", "HEAD", "/page.js"},
      {"GET /%2e%2e/etc/passwd HTTP/1.1\r\n\r\n", "GET", "/../etc/passwd"},
      {"POST /leaflet/leaflet.js HTTP/1.1\r\n\r\n", "POST", "/leaflet/leaflet.js"},
      {"GET http://example.com/ HTTP/1.1\r\n\r\n", nullptr, nullptr},
      {"GET ../x HTTP/1.1\r\n\r\n", nullptr, nullptr},
      {"GET /%zz HTTP/1.1\r\n\r\n", nullptr, nullptr},
      {"GET / SPDY/3\r\n\r\n", nullptr, nullptr},
      {"GET /\r\n\r\n", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<HttpRequest> request = ParseRequestHead(c.head);
    if (!c.method) {
      EXPECT_FALSE(request) << c.head;
      // A refused case has null for method and path, which must not be compared with a string.
      continue;
    }
    ASSERT_TRUE(request) << c.head;
    EXPECT_EQ(request->method, c.method);
    EXPECT_EQ(request->path, c.path);
  }
}

TEST(ParseRequestHead, ReadsTheHostHeader) {
  EXPECT_EQ(ParseRequestHead("GET / HTTP/1.1\r\nhOsT:  127.0.0.1:8080 \r\n\r\n")->host,
            "127.0.0.1:8080");
  EXPECT_EQ(ParseRequestHead("GET / HTTP/1.1\r\nX-Host: a\r\nHosts: b\r\n\r\n")->host,
            std::nullopt);
  EXPECT_EQ(ParseRequestHead("GET / HTTP/1.0\r\n\r\n")->host, std::nullopt);
  // Two hosts leave it open which one the request is for; a folded line would add to one.
  EXPECT_FALSE(ParseRequestHead("GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n"));
  EXPECT_FALSE(ParseRequestHead("GET / HTTP/1.1\r\nHost: a\r\n\tb\r\n\r\n"));
  EXPECT_FALSE(ParseRequestHead("GET / HTTP/1.1\r\nX-A: a\r\n b\r\nHost: a\r\n\r\n"));
}

TEST(IsWellFormedHost, AHostAsAUrlNamesItWithAPortUpTo65535) {
  for (const char* host :
       {"localhost", "127.0.0.1:10111", "[::1]:8080", "[::1]", "my-pc.local", "LOCALHOST:0",
        "host:65535", "caf%C3%A9.example", "a_b~c", "", "localhost:", "[::1]:", "[2001:db8::1]"}) {
    EXPECT_TRUE(IsWellFormedHost(host)) << host;
  }
  for (const char* host :
       {"local host", "localhost:65536", "localhost:99999", "localhost:80x", "localhost:-1", "[::1",
        "::1", "[::1]x", "[]", "[evil]", "user@localhost", "localhost/x", "local\x01host", "a%zz",
        "a%4", "localhost:123456", "\"localhost\"", "localhost:80:80"}) {
    EXPECT_FALSE(IsWellFormedHost(host)) << host;
  }
}

TEST(IsLoopbackHost, LoopbackNamesAndTheServersOwnAddressOnly) {
  for (const char* host : {"127.0.0.1", "127.0.0.1:80", "localhost", "LOCALHOST:10111", "[::1]",
                           "[::1]:8080", "127.0.0.2:9"}) {
    EXPECT_TRUE(IsLoopbackHost(host, "127.0.0.2")) << host;
  }
  for (const char* host : {"", "evil.example", "evil.example:10111", "127.0.0.1.evil.example",
                           "localhost.evil.example", "localhost:", "localhost:80x", "[::1", "::1",
                           "127.0.0.3", "10.0.0.1:80"}) {
    EXPECT_FALSE(IsLoopbackHost(host, "127.0.0.2")) << host;
  }
}

TEST(PageFiles, FoundByTheirExactPathsOnly) {
  ASSERT_NE(FindPageFile("/"), nullptr);
  EXPECT_EQ(FindPageFile("/")->contentType, "text/html; charset=utf-8");
  EXPECT_EQ(FindPageFile("/")->content, FindPageFile("/index.html")->content);
  ASSERT_NE(FindPageFile("/leaflet/leaflet.js"), nullptr);
  EXPECT_EQ(FindPageFile("/leaflet/leaflet.css")->contentType, "text/css; charset=utf-8");
  EXPECT_EQ(FindPageFile("/leaflet/images/marker-icon.png")->contentType, "image/png");
  // A PNG starts with the byte 0x89, so its letters sit at 1 to 3.
  EXPECT_EQ(FindPageFile("/leaflet/images/marker-icon.png")->content.substr(1, 3), "PNG");
  // A directory, a trailing slash, a doubled slash or another letter case is not tidied into a
  // match.
  for (const char* path : {"", "/../index.html", "/leaflet/", "/leaflet", "//index.html",
                           "/index.html/", "/INDEX.HTML", "/leaflet/images/"}) {
    EXPECT_EQ(FindPageFile(path), nullptr) << path;
  }
}

}  // namespace
