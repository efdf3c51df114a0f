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

// A write takes what waits up to its size in bytes, the first sentence whole in any case, from
// wherever its reader is in the log; what every reader has written is forgotten.
TEST(SentenceLog, ABatchIsWholeSentencesUpToItsSize) {
  SentenceLog log;
  for (const char* text : {"aaaa", "bbbb", "cc", "dddddddd"}) {
    log.Append(std::make_shared<const std::string>(text));
  }
  struct Case {
    SentenceLog::Index from;
    std::size_t maxBytes;
    std::size_t count;
    std::string batch;
    std::uint64_t bytesFrom;  // all that waits from there on
  };
  const Case cases[] = {
      {0, 100, 4, "aaaabbbbccdddddddd", 18},
      {0, 8, 2, "aaaabbbb", 18},
      {0, 9, 2, "aaaabbbb", 18},
      {0, 2, 1, "aaaa", 18},
      {1, 6, 2, "bbbbcc", 14},
      {3, 4, 1, "dddddddd", 8},
      {4, 100, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << ", at most " << c.maxBytes);
    std::string batch;
    EXPECT_EQ(log.CopyFrom(c.from, c.maxBytes, batch), c.count);
    EXPECT_EQ(batch, c.batch);
    EXPECT_EQ(log.BytesFrom(c.from), c.bytesFrom);
  }
  log.DropBefore(2);
  EXPECT_EQ(log.Begin(), 2u);
  EXPECT_EQ(log.End(), 4u);
  EXPECT_EQ(log.BytesFrom(2), 10u);
  std::string rest;
  EXPECT_EQ(log.CopyFrom(2, 100, rest), 2u);
  EXPECT_EQ(rest, "ccdddddddd");
}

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
