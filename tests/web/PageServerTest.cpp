// The page server's event streams over real loopback sockets: a stream that takes nothing is
// sent comment lines, one whose writes stall is closed, and at the most pages the one that has
// read least recently gives way to the newcomer.
#include "web/PageServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "feeds/AsioHeaders.h"

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

// A page's end of its stream, read only when the test says so.
class Page {
 public:
  Page(asio::io_context& io, uint16_t port, bool smallReceiveBuffer = false)
      : io_(io), socket_(io) {
    socket_.open(tcp::v4());
    // So that a page that does not read is soon behind: its kernel takes little for it.
    if (smallReceiveBuffer) socket_.set_option(asio::socket_base::receive_buffer_size(4096));
    socket_.connect({asio::ip::address_v4::loopback(), port});
    asio::write(socket_, asio::buffer(std::string("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                  "Accept: text/event-stream\r\n\r\n")));
  }

  // Reads until what it got ends with `text` after `from`, or the stream ends, at most
  // `limit`; answers whether it came.
  bool ReadUntil(const std::string& text, std::chrono::milliseconds limit = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.find(text, from) == std::string::npos) {
      if (closed || !ReadSome(deadline)) return false;
    }
    from = got.find(text, from) + text.size();
    return true;
  }
  // Reads to the end of the stream, at most `limit`; answers whether it ended.
  bool ReadToEnd(std::chrono::milliseconds limit = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!closed) {
      if (!ReadSome(deadline)) return false;
    }
    return true;
  }

  std::string got;
  size_t from = 0;  // what was read up to
  bool closed = false;

 private:
  bool ReadSome(std::chrono::steady_clock::time_point deadline) {
    bool done = false;
    socket_.async_read_some(asio::buffer(buffer_), [&](const asio::error_code& error, size_t n) {
      done = true;
      if (error) closed = true;
      got.append(buffer_.data(), n);
    });
    io_.restart();
    while (!done && io_.run_one_until(deadline) > 0) {
    }
    if (done) return true;
    socket_.cancel();
    io_.restart();
    io_.run();
    return done && !closed;
  }

  asio::io_context& io_;
  tcp::socket socket_;
  std::array<char, 65536> buffer_{};
};

std::string Fix(const std::string& mark) {
  return EventText("fix", "{\"mark\":\"" + mark + "\",\"pad\":\"" + std::string(1000, 'x') + "\"}");
}

// Enough events that a page that does not read is left with a write on its way, but not so many
// that its queue passes its bound.
void SendMany(EventHub& hub, const std::string& last) {
  for (int i = 0; i < 600; ++i) hub.Fix(Fix("more"));
  hub.Fix(Fix(last));
}

TEST(PageServer, AtTheMostPagesTheOneThatReadLeastRecentlyGivesWay) {
  struct Case {
    const char* what;
    int stalled;  // the page that does not read, or -1
    int goes;
  } cases[] = {
      {"a page that stopped reading goes, not the first", 1, 1},
      {"of pages that all read, the first goes", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventHub hub(kPageBacklog, 3);
    // No heartbeat and no write limit in the way: only the newcomer makes one go.
    PageServer server("127.0.0.1", 0, hub, {1h, 1h});
    asio::io_context io;
    std::vector<std::unique_ptr<Page>> pages;
    hub.StartRun(RunEventText({"walk.txt", 0, "as fast as possible", "", ""}));
    for (int i = 0; i < 3; ++i) {
      pages.push_back(std::make_unique<Page>(io, server.Port(), i == c.stalled));
      if (i != c.stalled) {
        ASSERT_TRUE(pages[i]->ReadUntil("event: run\n"));
      }
    }
    SendMany(hub, "sent");
    for (int i = 0; i < 3; ++i) {
      if (i != c.stalled) {
        ASSERT_TRUE(pages[i]->ReadUntil("\"sent\""));
      }
    }
    Page newcomer(io, server.Port());
    EXPECT_TRUE(newcomer.ReadUntil("event: run\n")) << "the new page is served";
    EXPECT_TRUE(newcomer.ReadUntil("\"sent\"")) << "with the last fix";
    EXPECT_TRUE(pages[c.goes]->ReadToEnd()) << "page " << c.goes << " gave way";
    hub.Fix(Fix("after"));
    for (int i = 0; i < 3; ++i) {
      if (i == c.goes) continue;
      EXPECT_TRUE(pages[i]->ReadUntil("\"after\"")) << "page " << i << " still follows";
    }
    EXPECT_TRUE(newcomer.ReadUntil("\"after\""));
  }
}

TEST(PageServer, AnIdleStreamIsSentCommentsAndAStalledOneIsClosed) {
  EventHub hub;
  PageServer server("127.0.0.1", 0, hub, {50ms, 500ms});
  asio::io_context io;
  Page reading(io, server.Port());
  Page stalled(io, server.Port(), true);
  ASSERT_TRUE(reading.ReadUntil("\r\n\r\n"));
  EXPECT_TRUE(reading.ReadUntil(":\n\n")) << "a comment while there is nothing to send";
  EXPECT_TRUE(reading.ReadUntil(":\n\n")) << "and again";
  hub.StartRun(RunEventText({"walk.txt", 0, "as fast as possible", "", ""}));
  EXPECT_TRUE(reading.ReadUntil("event: run\n")) << "events go on between the comments";
  SendMany(hub, "sent");
  EXPECT_TRUE(reading.ReadUntil("\"sent\""));
  // The server's own comments tell the time: twenty of them, a second, is twice the limit. The
  // stalled page is read only then (reading it would let its write end).
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(reading.ReadUntil(":\n\n"));
  EXPECT_TRUE(stalled.ReadToEnd()) << "its write did not end within the limit";
  EXPECT_FALSE(reading.closed);
}

}  // namespace
