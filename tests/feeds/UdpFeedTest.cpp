#include <gtest/gtest.h>

#include "feeds/AsioHeaders.h"
#include "feeds/Feed.h"
#include "tests/feeds/ReportLog.h"

using asio::ip::udp;

// One datagram per sentence, whole and in order, over IPv4 and IPv6 loopback, also when the
// sentences are handed over several at a time.
TEST(UdpFeed, DatagramsArriveWholeAndInOrder) {
  struct Case {
    const char* host;
    int batch;
  };
  for (const Case c : {Case{"127.0.0.1", 1}, Case{"::1", 1}, Case{"127.0.0.1", 7}}) {
    SCOPED_TRACE(std::string(c.host) + ", batches of " + std::to_string(c.batch));
    const char* host = c.host;
    asio::io_context context;
    udp::socket receiver(context, udp::endpoint(asio::ip::make_address(host), 0));
    receiver.set_option(asio::socket_base::receive_buffer_size(1 << 20));
    auto feed = OpenUdpFeed({host, receiver.local_endpoint().port()}, {});
    constexpr int kCount = 200;
    SendNumbered(*feed, 1, kCount, c.batch);
    feed->Close();
    EXPECT_EQ(feed->Dropped(), 0u);
    std::array<char, 2048> buffer;
    for (int n = 1; n <= kCount; ++n) {
      const std::size_t size = receiver.receive(asio::buffer(buffer));
      ASSERT_EQ(std::string(buffer.data(), size), NumberedSentence(n));
    }
  }
}

// Unpaced, far more datagrams than the feed's thread can send meanwhile: memory stays bounded,
// and the sentences dropped are counted and reported once, with their share of all.
TEST(UdpFeed, SentencesDroppedAreCountedAndReportedOnce) {
  asio::io_context context;
  udp::socket receiver(context, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  ReportLog log;
  auto feed = OpenUdpFeed({"127.0.0.1", receiver.local_endpoint().port()}, log.Report());
  // Sentences handed over faster than the socket takes them, until the hand-over is full: how
  // many that takes depends on the machine's speed, not the count.
  std::uint64_t sent = 0;
  while (feed->Dropped() == 0 && sent < 20000000) {
    feed->Send(NumberedSentence(static_cast<int>(sent++ % 100000) + 1));
  }
  feed->Close();
  EXPECT_GT(feed->Dropped(), 0u);
  ASSERT_EQ(log.Count(Said<SentencesDropped>()), 1u) << log.All();
  const std::vector<FeedNotice> notices = log.Notices();
  const auto said = std::find_if(notices.begin(), notices.end(), Said<SentencesDropped>());
  const auto& dropped = std::get<SentencesDropped>(said->what);
  EXPECT_EQ(said->feed, FeedKind::Udp);
  EXPECT_EQ(dropped.dropped, feed->Dropped());
  EXPECT_EQ(dropped.sent, sent);
  EXPECT_EQ(dropped.endpoint, feed->Endpoint());
  EXPECT_FALSE(feed->Failed());
}
