// The TCP feed measured at its clients: how late paced sentences arrive with 1 and with 100
// clients, how many sentences a second fan out to 100 clients, and the processor time spent
// while it waits; and the write loop of one stream (the serial line's, the pseudo-terminal's)
// alone, over a socket pair. Reports figures; never fails. Native only (poll, getrusage).
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "feeds/AsioHeaders.h"
#include "feeds/Feed.h"
#include "feeds/SentenceWriter.h"

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// User plus system time of the whole process, so the feed, the sending loop and the clients'
// reader are counted together; callers use the difference between two calls.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// A sentence of the usual length that carries the time it was sent.
std::string StampedSentence() {
  // Stamp() skips the 7 characters of "$GPTST," to reach the number, so the two change together.
  // Padded to 70 characters plus 5 of ending, a sentence is 75 bytes whatever the stamp.
  std::string body = "$GPTST," + std::to_string(NowNs()) + ",";
  body.resize(70, 'x');
  return body + "*00\r\n";
}

// Connections and one thread that reads them. The constructor connects them before it starts the
// thread, and the destructor joins the thread before the sockets go.
struct Clients {
  asio::io_context context;
  std::vector<tcp::socket> sockets;
  std::vector<std::size_t> received;
  std::vector<double> latenessMs;  // of client 0's sentences
  std::string partial;
  std::atomic<bool> stop = false;
  std::thread reader;

  Clients(const std::string& endpoint, int count) {
    const auto colon = endpoint.rfind(':');
    const tcp::endpoint where(asio::ip::make_address(endpoint.substr(0, colon)),
                              static_cast<unsigned short>(std::stoi(endpoint.substr(colon + 1))));
    for (int i = 0; i < count; ++i) {
      sockets.emplace_back(context);
      sockets.back().connect(where);
    }
    received.assign(sockets.size(), 0);
    reader = std::thread([this] { Read(); });
  }
  ~Clients() {
    // Read() looks at the flag once a round and poll() waits at most 100 ms, so the join ends soon
    // even when nothing arrives.
    stop = true;
    reader.join();
  }

  void Read() {
    std::vector<pollfd> fds;
    for (auto& s : sockets) fds.push_back({s.native_handle(), POLLIN, 0});
    char buffer[65536];
    while (!stop) {
      if (poll(fds.data(), fds.size(), 100) <= 0) continue;
      for (std::size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        asio::error_code error;
        const std::size_t n = sockets[i].read_some(asio::buffer(buffer), error);
        if (error) {
          // poll() skips negative descriptors; a closed connection left in the list would be
          // reported readable again and again and keep the loop spinning.
          fds[i].fd = -1;
          continue;
        }
        received[i] += n;
        if (i == 0) Stamp(std::string(buffer, n));
      }
    }
  }

  // One read may hold several sentences or part of one: whole ones are timed against the moment of
  // this call, the rest waits in partial. Stamped 5,000,000 ns and read at 5,250,000 ns gives 0.25
  // ms.
  void Stamp(const std::string& data) {
    const long long now = NowNs();
    partial += data;
    std::size_t end;
    while ((end = partial.find("\r\n")) != std::string::npos) {
      latenessMs.push_back((now - std::stoll(partial.substr(7))) / 1e6);
      partial.erase(0, end + 2);
    }
  }

  bool AllHave(std::size_t bytes) const {
    return std::all_of(received.begin(), received.end(), [&](std::size_t r) { return r >= bytes; });
  }
};

void Pacing(int clientCount, int sentences) {
  auto feed = OpenTcpFeed({"127.0.0.1", 0}, {});
  Clients clients(feed->Endpoint(), clientCount);
  // connect() can return before the server side has accepted, so the feed gets time to take the
  // clients in before measuring starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double cpuBefore = CpuSeconds();
  double worstSendUs = 0;
  auto next = Clock::now();
  for (int i = 0; i < sentences; ++i) {
    // Counted on from the previous deadline, not from the present time, so a slow Send() does not
    // push the later sentences back.
    next += std::chrono::milliseconds(200);
    std::this_thread::sleep_until(next);
    const auto before = Clock::now();
    feed->Send(StampedSentence());
    worstSendUs = std::max(
        worstSendUs, std::chrono::duration<double, std::micro>(Clock::now() - before).count());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const double cpu = CpuSeconds() - cpuBefore;
  auto lateness = clients.latenessMs;
  std::sort(lateness.begin(), lateness.end());
  double sum = 0;
  for (double l : lateness) sum += l;
  // The processor share is taken over the paced time plus the final wait: 50 sentences make 50 *
  // 0.2 + 0.2 = 10.2 s, so 0.51 s of processor time prints as 5.0%. The median of 50 values is the
  // one at index 25.
  std::printf(
      "pacing, %3d clients, %d sentences 200 ms apart: lateness at a client mean %.3f ms, "
      "median %.3f ms, max %.3f ms; longest Send() %.0f us; processor %.1f%% of one core\n",
      clientCount, static_cast<int>(lateness.size()),
      sum / std::max<std::size_t>(lateness.size(), 1),
      lateness.empty() ? 0 : lateness[lateness.size() / 2], lateness.empty() ? 0 : lateness.back(),
      worstSendUs, 100 * cpu / (sentences * 0.2 + 0.2));
  feed->Close();
}

void FanOut(int clientCount, int sentences) {
  auto feed = OpenTcpFeed({"127.0.0.1", 0}, {});
  Clients clients(feed->Endpoint(), clientCount);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The same text goes out again and again, so its stamp ages and the lateness collected here
  // means nothing; arrived bytes are what counts.
  const std::string sentence = StampedSentence();
  const auto start = Clock::now();
  for (int i = 0; i < sentences; ++i) feed->Send(sentence);
  const std::size_t total = sentence.size() * sentences;
  // Waits for the slowest client: 10,000 sentences of 75 bytes are 750,000 bytes each. After 60 s
  // it gives up, and the line printed says so.
  while (!clients.AllHave(total) && Clock::now() - start < std::chrono::seconds(60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "fan-out, %d clients, %d sentences unpaced: %.0f sentences/s into every client "
      "(%.1f M client-sentences/s)%s\n",
      clientCount, sentences, sentences / seconds, clientCount * sentences / seconds / 1e6,
      clients.AllHave(total) ? "" : " [not all arrived]");
  feed->Close();
}

void Idle(int clientCount, int seconds) {
  auto feed = OpenTcpFeed({"127.0.0.1", 0}, {});
  Clients clients(feed->Endpoint(), clientCount);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Taken after connecting and settling, so that just the wait is charged; the reader's ten or so
  // wake-ups a second from poll() are part of it.
  const double before = CpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::printf(
      "waiting, %d clients, %d s with nothing to send: processor %.3f%% of one core "
      "(feed and the clients' reader)\n",
      clientCount, seconds, 100 * (CpuSeconds() - before) / seconds);
  feed->Close();
}

// Rounds of sentences queued as fast as the queue takes them, each written out before the next:
// sentences a second through the write loop, and its processor time a million.
void OneStream(int rounds) {
  asio::io_context context;
  asio::local::stream_protocol::socket ours(context), theirs(context);
  asio::local::connect_pair(ours, theirs);
  std::thread reader([&] {
    char buffer[65536];
    asio::error_code error;
    while (!error) theirs.read_some(asio::buffer(buffer), error);
  });
  const auto sentence = std::make_shared<const std::string>(StampedSentence());
  bool idle = false;
  SentenceWriter<asio::local::stream_protocol::socket> writer(
      ours, 1 << 20, [](const asio::error_code&) {}, [&] { idle = true; });
  std::size_t taken = 0;
  const double cpuBefore = CpuSeconds();
  const auto start = Clock::now();
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < 5000; ++i) taken += writer.Push(sentence) ? 1 : 0;
    idle = false;
    context.restart();
    while (!idle && context.run_one() > 0) {
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuBefore;
  ours.shutdown(asio::socket_base::shutdown_both);
  reader.join();
  std::printf(
      "one stream, %zu sentences queued and written: %.2f M sentences/s, processor %.0f ms a "
      "million (writer and reader)\n",
      taken, taken / seconds / 1e6, 1e9 * cpu / taken);
}

}  // namespace

int main(int argc, char** argv) {
  const int sentences = argc > 1 ? std::stoi(argv[1]) : 50;
  Pacing(1, sentences);
  Pacing(100, sentences);
  // 10,000 sentences are 750 KB: within each client's 1 MiB allowance, so none is let go.
  FanOut(100, 10000);
  Idle(100, 5);
  OneStream(400);
  return 0;
}
