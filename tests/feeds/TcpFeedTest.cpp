#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "feeds/AsioHeaders.h"
#include "feeds/Feed.h"
#include "tests/feeds/ReportLog.h"

namespace {

using asio::ip::tcp;

struct Server {
  ReportLog log;
  std::unique_ptr<Feed> feed;
  explicit Server(const HostPort& where = {"127.0.0.1", 0})
      : feed(OpenTcpFeed(where, log.Report())) {}

  tcp::endpoint Where() const {
    const std::string text = feed->Endpoint();
    const auto colon = text.rfind(':');
    std::string host = text.substr(0, colon);
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    return {asio::ip::make_address(host),
            static_cast<unsigned short>(std::stoi(text.substr(colon + 1)))};
  }

  void SendRange(int first, int last) {
    for (int n = first; n <= last; ++n) feed->Send(NumberedSentence(n));
  }
};

std::string ReadToEnd(tcp::socket& socket, std::atomic<std::size_t>* progress = nullptr) {
  std::string all;
  std::array<char, 65536> buffer;
  asio::error_code error;
  for (;;) {
    const std::size_t n = socket.read_some(asio::buffer(buffer), error);
    if (error) return all;
    all.append(buffer.data(), n);
    if (progress != nullptr) *progress = all.size();
  }
}

// The feed's thread held up by its own report until the sentences, `batch` at a time, are all
// handed over; then released.
void FeedHeldUpThenReleased(int batch) {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, release = false;
  ReportLog log;
  const FeedReport logged = log.Report();
  auto feed = OpenTcpFeed({"127.0.0.1", 0}, [&](const FeedNotice& notice) {
    logged(notice);
    if (!std::holds_alternative<ClientConnected>(notice.what)) return;
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  const std::string text = feed->Endpoint();
  asio::io_context context;
  tcp::socket client(context);
  client.connect({asio::ip::make_address("127.0.0.1"),
                  static_cast<unsigned short>(std::stoi(text.substr(text.rfind(':') + 1)))});
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return held; }));
  }
  constexpr int kCount = 100000;  // 7.5 MB, far beyond the bound
  SendNumbered(*feed, 1, kCount, batch);
  std::string received;
  std::thread reader([&] { received = ReadToEnd(client); });
  {
    std::lock_guard lock(mutex);
    release = true;
    changed.notify_all();
  }
  feed->Close();
  reader.join();

  const std::size_t size = NumberedSentence(1).size();
  const int kept = static_cast<int>(received.size() / size);
  EXPECT_EQ(kept, static_cast<int>(kHandOverBytes / size));
  EXPECT_TRUE(received == NumberedStream(1, kept)) << received.size() << " bytes";
  EXPECT_EQ(feed->Dropped(), static_cast<std::uint64_t>(kCount - kept));
  const std::vector<FeedNotice> notices = log.Notices();
  ASSERT_EQ(log.Count(Said<SentencesDropped>()), 1u) << log.All();
  const auto said = std::find_if(notices.begin(), notices.end(), Said<SentencesDropped>());
  const auto& dropped = std::get<SentencesDropped>(said->what);
  EXPECT_EQ(said->feed, FeedKind::Tcp);
  EXPECT_FALSE(said->IsError());
  EXPECT_EQ(dropped.dropped, static_cast<std::uint64_t>(kCount - kept));
  EXPECT_EQ(dropped.sent, static_cast<std::uint64_t>(kCount));
  EXPECT_EQ(dropped.endpoint, text);
  EXPECT_FALSE(feed->Failed());
}

}  // namespace

// Many clients at once, each connected before the stream starts: each receives it byte for byte,
// whether the sentences come one at a time or several together (a part of a cycle).
TEST(TcpFeed, EveryClientReceivesTheWholeStream) {
  for (const int batch : {1, 7}) {
    SCOPED_TRACE("batches of " + std::to_string(batch));
    Server server;
    asio::io_context context;
    std::vector<tcp::socket> clients;
    for (int i = 0; i < 100; ++i) {
      clients.emplace_back(context);
      clients.back().connect(server.Where());
    }
    ASSERT_TRUE(server.log.WaitFor(Said<ClientConnected>(), 100)) << server.log.All();
    SendNumbered(*server.feed, 1, 200, batch);
    server.feed->Close();
    const std::string expected = NumberedStream(1, 200);
    for (std::size_t i = 0; i < clients.size(); ++i) {
      SCOPED_TRACE("client " + std::to_string(i));
      const std::string received = ReadToEnd(clients[i]);
      EXPECT_TRUE(received == expected) << received.size() << " bytes of " << expected.size();
    }
  }
}

// A client that arrives while sentences flow starts at a sentence boundary and then misses
// nothing; the feed reports it.
TEST(TcpFeed, ALateClientStartsAtASentence) {
  Server server({"::1", 0});
  server.SendRange(1, 50);
  asio::io_context context;
  tcp::socket client(context);
  std::atomic<bool> stop = false;
  std::thread sender([&] {
    // Until the client is in: on a loaded machine its connection may take a while.
    for (int n = 51; n <= 10000000 && !stop; ++n) {
      server.feed->Send(NumberedSentence(n));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  client.connect(server.Where());
  // The client reads all along: one that stopped reading would be let go, mid-sentence, once
  // its socket's buffers are full, which on a slow machine they can be before the feed closes.
  std::string received;
  std::thread reader([&] { received = ReadToEnd(client); });
  EXPECT_TRUE(server.log.WaitFor(Said<ClientConnected>()));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  sender.join();
  server.feed->Close();
  reader.join();
  ASSERT_FALSE(received.empty());
  ASSERT_EQ(received.front(), '$');
  const int first = std::stoi(received.substr(7));
  EXPECT_GT(first, 50);
  const int last = first + static_cast<int>(received.size() / NumberedSentence(1).size()) - 1;
  EXPECT_TRUE(received == NumberedStream(first, last)) << "from " << first << " to " << last;
}

// Faulty clients: one never reads, one hangs up in the middle of a sentence, one sends 10 MB of
// garbage. The first is let go at 1 MiB behind; the well-behaved reader gets everything.
TEST(TcpFeed, FaultyClientsDoNotHoldUpTheOthers) {
  Server server;
  asio::io_context context;
  tcp::socket silent(context), quitter(context), noisy(context), reader(context);
  silent.open(tcp::v4());
  silent.set_option(asio::socket_base::receive_buffer_size(4096));
  for (tcp::socket* s : {&silent, &quitter, &noisy, &reader}) s->connect(server.Where());
  ASSERT_TRUE(server.log.WaitFor(Said<ClientConnected>(), 4));

  std::string readerGot, noisyGot;
  std::atomic<std::size_t> readerBytes = 0, noisyBytes = 0;
  std::thread readerThread([&] { readerGot = ReadToEnd(reader, &readerBytes); });
  std::thread noisyReader([&] { noisyGot = ReadToEnd(noisy, &noisyBytes); });
  std::thread noisyWriter([&] {
    const std::string garbage(1 << 20, '\x7f');
    asio::error_code error;
    for (int i = 0; i < 10 && !error; ++i) asio::write(noisy, asio::buffer(garbage), error);
  });

  constexpr int kCount = 20000;  // 1.5 MB: more than the silent client and its buffers hold
  server.SendRange(1, 100);
  std::array<char, 10> part;
  asio::read(quitter, asio::buffer(part));
  quitter.close();
  // As fast as the two readers take it (however slow the machine), far faster than a replay.
  const std::size_t sentenceSize = NumberedSentence(1).size();
  for (int n = 101; n <= kCount; n += 50) {
    server.SendRange(n, std::min(n + 49, kCount));
    const std::size_t sent = std::min(n + 49, kCount) * sentenceSize;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::min(readerBytes.load(), noisyBytes.load()) + 256 * 1024 < sent &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_TRUE(server.log.WaitFor(Left(ClientLeft::Why::FellBehind))) << server.log.All();
  noisyWriter.join();
  server.feed->Close();
  readerThread.join();
  noisyReader.join();

  const std::string expected = NumberedStream(1, kCount);
  EXPECT_TRUE(readerGot == expected) << readerGot.size() << " bytes of " << expected.size();
  EXPECT_TRUE(noisyGot == expected) << noisyGot.size() << " bytes of " << expected.size();
  // The silent client dropped, the quitter gone; no other client dropped, no sentence lost.
  EXPECT_EQ(server.log.Count(Left(ClientLeft::Why::FellBehind)), 1u) << server.log.All();
  EXPECT_EQ(server.log.Count(Left(ClientLeft::Why::StoppedReading)), 0u) << server.log.All();
  EXPECT_EQ(server.log.Count(Said<SentencesDropped>()), 0u) << server.log.All();
  EXPECT_EQ(server.log.Count(Left(ClientLeft::Why::HungUp)), 1u) << server.log.All();
}

// A client whose socket takes little at a time, read in small pieces while sentences come
// several at a time: its writes go out in parts, and it still gets every byte in order.
TEST(TcpFeed, ASmallBufferedClientGetsEveryByte) {
  Server server;
  asio::io_context context;
  tcp::socket client(context);
  client.open(tcp::v4());
  client.set_option(asio::socket_base::receive_buffer_size(4096));
  client.connect(server.Where());
  ASSERT_TRUE(server.log.WaitFor(Said<ClientConnected>()));
  std::string received;
  std::thread reader([&] {
    std::array<char, 100> piece;
    asio::error_code error;
    for (;;) {
      const std::size_t n = client.read_some(asio::buffer(piece), error);
      if (error) return;
      received.append(piece.data(), n);
    }
  });
  constexpr int kCount = 5000;  // 375 kB: within its bound, however slowly it reads
  // The first batch is more than the sockets hold: only part of it goes at once.
  SendNumbered(*server.feed, 1, kCount, 3000);
  server.feed->Close();
  reader.join();
  const std::string expected = NumberedStream(1, kCount);
  EXPECT_TRUE(received == expected) << received.size() << " bytes of " << expected.size();
  EXPECT_EQ(server.log.Count(Said<ClientLeft>()), 0u) << server.log.All();
}

// A client that shuts down its sending side (`nc -q`, `socat -t`) is still there to read: it
// gets the whole stream.
TEST(TcpFeed, AHalfClosedClientKeepsReceiving) {
  Server server;
  asio::io_context context;
  tcp::socket client(context);
  client.connect(server.Where());
  ASSERT_TRUE(server.log.WaitFor(Said<ClientConnected>()));
  client.shutdown(tcp::socket::shutdown_send);
  // Time for the server to see the end of the client's input; it must not take it for a hang-up.
  EXPECT_FALSE(server.log.WaitFor(Left(ClientLeft::Why::HungUp), 1, std::chrono::seconds(2)))
      << server.log.All();
  server.SendRange(1, 200);
  server.feed->Close();
  const std::string received = ReadToEnd(client);
  const std::string expected = NumberedStream(1, 200);
  EXPECT_TRUE(received == expected) << received.size() << " bytes of " << expected.size();
}

// The feed's thread held up (here by its own report, which it waits for): the sentences sent
// meanwhile wait up to the hand-over's bound, the rest are dropped whole, counted and reported
// once; what waited goes out in order once the thread moves again. Sentences handed over
// several at a time are kept and dropped as they would be one by one.
TEST(TcpFeed, WhatTheFeedCannotTakeIsDroppedAndCounted) {
  for (const int batch : {1, 7}) {
    SCOPED_TRACE("batches of " + std::to_string(batch));
    FeedHeldUpThenReleased(batch);
  }
}
