#include <gtest/gtest.h>

#include "feeds/SentenceWriter.h"
#include "tests/feeds/ReportLog.h"

namespace {

using asio::ip::tcp;

// Two ends of a loopback connection, written on one, read on the other; the I/O runs only when
// the test runs it, so what is queued stays queued until then.
struct Connection {
  asio::io_context context;
  tcp::socket sender{context}, receiver{context};
  Connection() {
    tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), 0});
    sender.connect(acceptor.local_endpoint());
    acceptor.accept(receiver);
  }
  // Runs the I/O until `done`; it never waits past the last handler that can run.
  template <class Done>
  void RunUntil(Done done) {
    context.restart();
    while (!done() && context.run_one() > 0) {
    }
  }
  std::string Read(std::size_t bytes) {
    std::string data(bytes, '\0');
    asio::read(receiver, asio::buffer(data));
    return data;
  }
};

SharedSentence Shared(int n) { return std::make_shared<const std::string>(NumberedSentence(n)); }

}  // namespace

// The bound counts the sentences being written too; one that does not fit is refused whole, and
// there is room again once they are out, in their order.
TEST(SentenceWriter, RefusesWhatGoesOverItsBoundUntilWrittenOut) {
  Connection connection;
  const std::size_t size = NumberedSentence(1).size();
  int idle = 0;
  SentenceWriter<tcp::socket> writer(
      connection.sender, 3 * size, [](const asio::error_code&) { FAIL(); }, [&] { ++idle; });
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(writer.Push(Shared(n)));
  EXPECT_FALSE(writer.Push(Shared(4)));
  EXPECT_EQ(writer.QueuedCount(), 3u);
  EXPECT_EQ(writer.QueuedBytes(), 3 * size);
  EXPECT_FALSE(writer.Idle());

  connection.RunUntil([&] { return idle == 1; });
  EXPECT_TRUE(writer.Idle());
  EXPECT_EQ(writer.QueuedCount(), 0u);
  EXPECT_EQ(writer.QueuedBytes(), 0u);
  EXPECT_TRUE(writer.Push(Shared(5)));
  connection.RunUntil([&] { return idle == 2; });
  EXPECT_EQ(connection.Read(4 * size), NumberedStream(1, 3) + NumberedSentence(5));
}

// A stream that fails is said once; what waited is let go and nothing more is taken.
TEST(SentenceWriter, AFailedStreamIsSaidOnceAndTakesNothingMore) {
  Connection connection;
  int failures = 0;
  SentenceWriter<tcp::socket> writer(connection.sender, 1 << 16,
                                     [&](const asio::error_code&) { ++failures; });
  connection.sender.close();
  EXPECT_TRUE(writer.Push(Shared(1)));
  EXPECT_TRUE(writer.Push(Shared(2)));
  connection.RunUntil([] { return false; });
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(writer.Idle());
  EXPECT_EQ(writer.QueuedCount(), 0u);
  EXPECT_EQ(writer.QueuedBytes(), 0u);
  EXPECT_FALSE(writer.Push(Shared(3)));
}
