#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "feeds/Feed.h"
#include "tests/feeds/ReportLog.h"

namespace {

std::string ReadFor(int fd, std::size_t wanted) {
  std::string all;
  char buffer[4096];
  while (all.size() < wanted) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  return all;
}

}  // namespace

TEST(PtyFeed, CarriesTheStreamToAReader) {
  ReportLog log;
  auto feed = OpenPtyFeed(log.Report());
  const std::string path = feed->Endpoint();
  EXPECT_TRUE(log.WaitFor([&](const FeedNotice& n) {
    const auto* opened = std::get_if<FeedOpened>(&n.what);
    return n.feed == FeedKind::Pty && opened != nullptr && opened->endpoint == path;
  })) << log.All();
  const int reader = open(path.c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(reader, 0) << path;
  const std::string expected = NumberedStream(1, 50);
  for (int n = 1; n <= 50; ++n) feed->Send(NumberedSentence(n));
  const std::string received = ReadFor(reader, expected.size());
  EXPECT_TRUE(received == expected) << received.size() << " bytes of " << expected.size();
  feed->Close();
  EXPECT_EQ(feed->Dropped(), 0u);
  close(reader);
}

// Nobody reads: the terminal fills up, whole sentences are dropped and counted, and what waits
// when a reader comes starts at a sentence.
TEST(PtyFeed, DropsWholeSentencesWhenNobodyReads) {
  ReportLog log;
  auto feed = OpenPtyFeed(log.Report());
  constexpr int kCount = 20000;
  for (int n = 1; n <= kCount; ++n) feed->Send(NumberedSentence(n));
  const int reader = open(feed->Endpoint().c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(reader, 0);
  const std::string received = ReadFor(reader, 4096);
  feed->Close();
  close(reader);
  EXPECT_GT(feed->Dropped(), 0u);
  EXPECT_TRUE(log.WaitFor(Said<SentencesDropped>())) << log.All();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.substr(0, NumberedSentence(1).size()), NumberedSentence(1));
}

// Sentences flow for three seconds before a consumer opens the terminal: what waits for it is
// about the last second's, starting at a sentence and running to the newest, not the whole run.
TEST(PtyFeed, ALateReaderGetsFreshSentences) {
  ReportLog log;
  auto feed = OpenPtyFeed(log.Report());
  constexpr int kCount = 150;
  constexpr auto kEvery = std::chrono::milliseconds(20);
  auto next = std::chrono::steady_clock::now();
  for (int n = 1; n <= kCount; ++n) {
    feed->Send(NumberedSentence(n));
    next += kEvery;
    std::this_thread::sleep_until(next);
  }
  const int reader = open(feed->Endpoint().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string received;
  char buffer[4096];
  for (;;) {
    pollfd p{reader, POLLIN, 0};
    if (poll(&p, 1, 500) <= 0) break;
    const ssize_t n = read(reader, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  close(reader);
  feed->Close();
  ASSERT_FALSE(received.empty());
  ASSERT_EQ(received.front(), '$') << received.substr(0, 80);
  const int first = std::stoi(received.substr(7));
  // A second is 50 sentences at this pace; however slow the machine, sentences of two seconds
  // before (100) must be gone.
  EXPECT_GT(first, kCount - 100) << received.size() << " bytes waited";
  EXPECT_TRUE(received == NumberedStream(first, kCount)) << "from " << first;
}
