// A pseudo-terminal that consumers open as if it were a serial device. Its far end stays open
// here for the whole run, so consumers may come and go without the terminal hanging up. What
// nobody reads waits in the terminal; sentences that have waited there more than about a second
// are discarded, so a consumer that opens it late gets fresh fixes, not the start of the run.
// The feed itself on POSIX, over Asio's stream descriptor: it lives with the feeds, not in
// platform/posix, which may not see Asio.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <deque>

#include "feeds/FeedBase.h"

namespace {

// Beyond what the terminal itself buffers; more would only deliver stale positions later.
constexpr std::size_t kBacklog = 4096;
constexpr auto kFreshFor = std::chrono::seconds(1);
// What the terminal's line discipline holds for a reader: when that much is unread it cannot
// say how much more waits behind it.
constexpr int kLineBuffer = 4095;

[[noreturn]] void Fail(const std::string& step) {
  throw FeedError(FeedKind::Pty,
                  "cannot create a pseudo-terminal (" + step + "): " + std::strerror(errno));
}

class PtyFeed final : public FeedBase {
 public:
  explicit PtyFeed(FeedReport report)
      : FeedBase(FeedKind::Pty, std::move(report)),
        master_(io_.Context()),
        writer_(
            master_, kBacklog, [this](const asio::error_code& error) { WriteFailed(error); },
            [this] { CheckDrained(); }) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) Fail("posix_openpt");
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
      const int saved = errno;
      close(master);
      errno = saved;
      Fail("grantpt");
    }
    const char* name = ptsname(master);
    path_ = name != nullptr ? name : "";
    slave_ = path_.empty() ? -1 : open(path_.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) {
      const int saved = errno;
      close(master);
      if (slave_ >= 0) close(slave_);
      errno = saved;
      Fail("open " + path_);
    }
    cfmakeraw(&settings);
    tcsetattr(slave_, TCSANOW, &settings);
    master_.assign(master);
    Say(FeedOpened{path_});
    asio::post(io_.Context(), [this] { Read(); });
  }
  ~PtyFeed() override { Close(); }

  std::string Endpoint() const override { return path_; }

 private:
  using Clock = std::chrono::steady_clock;
  // Where a sentence ends in the stream of all bytes handed to the writer, and when it came.
  struct Mark {
    std::uint64_t end;
    Clock::time_point at;
  };

  // What a consumer writes (gpsd probes its devices) is read and dropped, so it never blocks.
  void Read() {
    master_.async_read_some(asio::buffer(discard_),
                            [this](const asio::error_code& error, std::size_t) {
                              if (!error) Read();
                            });
  }

  void Deliver(const SharedSentence& sentence) override {
    if (Failed()) return;
    DiscardStale();
    if (!writer_.Push(sentence)) {
      ++dropped_;
      return;
    }
    pushed_ += sentence->size();
    marks_.push_back({pushed_, Clock::now()});
  }

  // The terminal says how much of what it holds is unread; that is the end of what was written
  // to it. When the oldest unread sentence came more than kFreshFor ago, or the terminal is full
  // and has not been read empty for as long, everything unread is thrown away.
  void DiscardStale() {
    int unread = 0;
    if (ioctl(slave_, TIOCINQ, &unread) != 0 || unread < 0) return;
    const auto now = Clock::now();
    if (unread == 0) lastEmpty_ = now;
    const std::uint64_t inTerminal = pushed_ - writer_.QueuedBytes();
    const std::uint64_t firstUnread = inTerminal - std::min<std::uint64_t>(unread, inTerminal);
    while (!marks_.empty() && marks_.front().end <= firstUnread) marks_.pop_front();
    const bool oldest =
        !marks_.empty() && marks_.front().end <= inTerminal && now - marks_.front().at > kFreshFor;
    const bool full = unread >= kLineBuffer && now - lastEmpty_ > kFreshFor;
    if (!oldest && !full) return;
    tcflush(slave_, TCIFLUSH);
    lastEmpty_ = now;
    while (!marks_.empty() && marks_.front().end <= inTerminal) marks_.pop_front();
  }

  void WriteFailed(const asio::error_code& error) {
    FailForGood(error.message());
    CheckDrained();
  }

  bool Drained() const override { return writer_.Idle(); }

  std::size_t EndClose() override {
    const std::size_t unwritten = Failed() ? 0 : writer_.QueuedCount();
    asio::error_code ignored;
    master_.close(ignored);
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
    return unwritten;
  }

  asio::posix::stream_descriptor master_;
  SentenceWriter<asio::posix::stream_descriptor> writer_;
  std::string path_;
  int slave_ = -1;
  std::array<char, 1024> discard_{};
  std::uint64_t pushed_ = 0;
  std::deque<Mark> marks_;
  Clock::time_point lastEmpty_ = Clock::now();
};

}  // namespace

std::unique_ptr<Feed> OpenPtyFeed(FeedReport report) {
  return std::make_unique<PtyFeed>(std::move(report));
}
