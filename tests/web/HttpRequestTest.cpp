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
