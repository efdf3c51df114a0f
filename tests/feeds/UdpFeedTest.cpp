#include <gtest/gtest.h>

#include "feeds/AsioHeaders.h"
#include "feeds/Feed.h"
#include "tests/feeds/ReportLog.h"

using asio::ip::udp;

// One datagram per sentence, whole and in order, over IPv4 and IPv6 loopback.
TEST(UdpFeed, DatagramsArriveWholeAndInOrder) {
  for (const char* host : {"127.0.0.1", "::1"}) {
    SCOPED_TRACE(host);
    asio::io_context context;
    udp::socket receiver(context, udp::endpoint(asio::ip::make_address(host), 0));
    receiver.set_option(asio::socket_base::receive_buffer_size(1 << 20));
    const std::string address = std::string(host) == "::1" ? "[::1]" : host;
    auto feed = OpenUdpFeed(address + ":" + std::to_string(receiver.local_endpoint().port()), {});
    constexpr int kCount = 200;
    for (int n = 1; n <= kCount; ++n) feed->Send(NumberedSentence(n));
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
  auto feed =
      OpenUdpFeed("127.0.0.1:" + std::to_string(receiver.local_endpoint().port()), log.Report());
  constexpr int kCount = 300000;
  for (int n = 1; n <= kCount; ++n) feed->Send(NumberedSentence(n));
  feed->Close();
  EXPECT_GT(feed->Dropped(), 0u);
  EXPECT_EQ(log.Count("sentences dropped"), 1u) << log.All();
  EXPECT_EQ(log.Count("--udp: " + std::to_string(feed->Dropped()) + " of " +
                      std::to_string(kCount) + " sentences dropped on " + feed->Endpoint()),
            1u)
      << log.All();
  EXPECT_FALSE(feed->Failed());
}
