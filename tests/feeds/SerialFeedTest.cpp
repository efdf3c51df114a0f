// The serial feed on the far end of a pseudo-terminal, which stands in for a device: the tests
// hold the near end and read what the feed writes.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "feeds/Feed.h"
#include "tests/feeds/ReportLog.h"

namespace {

struct PseudoDevice {
  int near = -1;
  std::string path;  // what the feed opens

  PseudoDevice() {
    near = posix_openpt(O_RDWR | O_NOCTTY);
    if (near < 0 || grantpt(near) != 0 || unlockpt(near) != 0) return;
    path = ptsname(near);
  }
  ~PseudoDevice() { CloseNear(); }
  void CloseNear() {
    if (near >= 0) close(near);
    near = -1;
  }

  std::string Read(std::size_t wanted) const {
    std::string all;
    char buffer[4096];
    while (all.size() < wanted) {
      pollfd p{near, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) break;
      const ssize_t n = read(near, buffer, sizeof buffer);
      if (n <= 0) break;
      all.append(buffer, static_cast<std::size_t>(n));
    }
    return all;
  }
};

// The device's settings as a terminal keeps them (what `stty` shows).
termios SettingsOf(const std::string& path) {
  termios settings{};
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(fd, 0) << path;
  EXPECT_EQ(tcgetattr(fd, &settings), 0);
  close(fd);
  return settings;
}

}  // namespace

// A path with colons of its own is the device, with or without a rate after it; a device that
// is a terminal (`--serial /dev/tty`) gets its own settings back when the feed closes.
TEST(SerialFeed, TakesAPathWithColonsAndPutsTheSettingsBack) {
  PseudoDevice device;
  ASSERT_FALSE(device.path.empty());
  // Open while the feed runs: a pty's settings go with its last close.
  const int held = open(device.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  const termios before = SettingsOf(device.path);
  ASSERT_NE(before.c_lflag & ICANON, 0u) << "a new terminal starts in canonical mode";

  const auto folder =
      std::filesystem::temp_directory_path() / ("serial-feed-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string link = (folder / "pci-0000:00:14.0-usb-0:1:1.0").string();
  std::filesystem::create_symlink(device.path, link);

  for (const std::string& where : {link, link + ":9600"}) {
    SCOPED_TRACE(where);
    ReportLog log;
    auto feed = OpenSerialFeed(ParseSerialLine(where), log.Report());
    EXPECT_EQ(feed->Endpoint(), link);
    // One at a time: the line carries half a second's worth, and a device is not in a hurry.
    for (int n = 1; n <= 5; ++n) {
      feed->Send(NumberedSentence(n));
      EXPECT_EQ(device.Read(NumberedSentence(n).size()), NumberedSentence(n));
    }
    feed->Close();
    EXPECT_EQ(feed->Dropped(), 0u) << log.All();
    EXPECT_FALSE(feed->Failed());

    const termios after = SettingsOf(device.path);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  }
  close(held);
  std::filesystem::remove_all(folder);
}

// The device goes away while sentences flow: the feed says so once, as an error, counts no
// dropped sentences for it, and answers that it failed.
TEST(SerialFeed, ADeviceThatGoesAwayIsReportedOnce) {
  PseudoDevice device;
  ASSERT_FALSE(device.path.empty());
  std::vector<FeedNotice> notices;
  std::mutex mutex;
  auto feed = OpenSerialFeed({device.path, 38400}, [&](const FeedNotice& notice) {
    std::lock_guard lock(mutex);
    notices.push_back(notice);
  });
  feed->Send(NumberedSentence(1));
  EXPECT_EQ(device.Read(NumberedSentence(1).size()), NumberedSentence(1));
  device.CloseNear();
  for (int n = 2; n <= 200; ++n) {
    feed->Send(NumberedSentence(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  feed->Close();
  EXPECT_TRUE(feed->Failed());
  EXPECT_EQ(feed->Dropped(), 0u);
  std::lock_guard lock(mutex);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].IsError());
  EXPECT_EQ(notices[0].feed, FeedKind::Serial);
  const auto* failed = std::get_if<OutputFailed>(&notices[0].what);
  ASSERT_NE(failed, nullptr) << Described(notices[0]);
  EXPECT_EQ(failed->endpoint, device.path);
  EXPECT_TRUE(failed->forGood);
  EXPECT_FALSE(failed->reason.empty());
}
