// A pseudo-terminal that consumers open as if it were a serial device. Its far end stays open
// here for the whole run, so consumers may come and go without the terminal hanging up.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "feeds/FeedBase.h"
#include "platform/Exceptions.h"

namespace {

// Beyond what the terminal itself buffers; more would only deliver stale positions later.
constexpr std::size_t kBacklog = 4096;

[[noreturn]] void Fail(const std::string& step) {
  throw Exception("--pty: cannot create a pseudo-terminal (" + step + "): " + std::strerror(errno));
}

class PtyFeed final : public FeedBase {
 public:
  explicit PtyFeed(FeedReport report)
      : FeedBase(std::move(report)),
        master_(io_.Context()),
        writer_(
            master_, kBacklog, [this](const asio::error_code& error) { Failed(error); },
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
    Say("--pty: " + path_);
    asio::post(io_.Context(), [this] { Read(); });
  }
  ~PtyFeed() override { Close(); }

  std::string Endpoint() const override { return path_; }

 private:
  // What a consumer writes (gpsd probes its devices) is read and dropped, so it never blocks.
  void Read() {
    master_.async_read_some(asio::buffer(discard_),
                            [this](const asio::error_code& error, std::size_t) {
                              if (!error) Read();
                            });
  }

  void Deliver(const SharedSentence& sentence) override {
    if (!writer_.Push(sentence)) ++dropped_;
  }

  void Failed(const asio::error_code& error) {
    Say("--pty: writing to " + path_ + " failed: " + error.message());
    CheckDrained();
  }

  bool Drained() const override { return writer_.Idle(); }

  void EndClose() override {
    asio::error_code ignored;
    master_.close(ignored);
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
    if (dropped_ > 0) {
      Say("--pty: " + std::to_string(dropped_) + " sentences dropped on " + path_ +
          " (not read in time)");
    }
  }

  asio::posix::stream_descriptor master_;
  SentenceWriter<asio::posix::stream_descriptor> writer_;
  std::string path_;
  int slave_ = -1;
  std::array<char, 1024> discard_{};
};

}  // namespace

std::unique_ptr<Feed> OpenPtyFeed(FeedReport report) {
  return std::make_unique<PtyFeed>(std::move(report));
}
