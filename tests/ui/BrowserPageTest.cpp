// The window's "Show the replay in the browser": the live map page served on the loopback
// address, asked for over real sockets as a browser asks.
#include <winsock2.h>

#include "ui/Unit1.h"

#include <gtest/gtest.h>

#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/LoopbackSocket.h"
#include "tests/ui/WindowDriving.h"
#include "ui/BrowserPage.h"
#include "ui/ReplayMenu.h"
#include "ui/ReplayOptions.h"
#include "ui/Settings.h"

namespace {

// A GET of `path` on the loopback port: the connection, left open to read the answer.
std::unique_ptr<LoopbackSocket> Get(uint16_t port, const std::string& path) {
  auto socket = std::make_unique<LoopbackSocket>();
  if (!socket->Connect(port)) return nullptr;
  socket->Send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
               "\r\nConnection: close\r\n\r\n");
  return socket;
}

// What arrives on the socket until `text` has, or nothing more comes.
std::string ReceiveUntil(LoopbackSocket& socket, const std::string& text) {
  std::string got;
  while (got.find(text) == std::string::npos) {
    const std::string more = socket.ReceiveLines(1);
    if (more.empty()) break;
    got += more;
  }
  return got;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class BrowserPageItem : public testing::Test {
 protected:
  BrowserPageItem() {
    previous_ = SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    SetSettingsDirectoryOverride(settings_.Path());
    WriteFileBytes(track_, TrackText(3));
  }
  ~BrowserPageItem() override {
    SetSettingsDirectoryOverride("");
    SetUrlOpener(std::move(previous_));
  }
  void Start(const std::string& ini) {
    if (!ini.empty()) WriteFileBytes(settings_.File("Trailcast.ini"), ini);
    app_->CreateForm(Form1, map_);
    Form1->cFname->SetText(track_);
    Form1->cDelay->SetText("0");
  }
  void Restart(const std::string& ini = "") {
    app_->DestroyComponents();
    Start(ini);
  }
  std::string Url(uint16_t port) const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  TempDir settings_;
  std::string track_ = settings_.File("walk.plt");
  std::vector<std::string> opened_;
  UrlOpener previous_;
  MessageBoxRecorder boxes_;
  RecordingMap map_;
  ApplicationScope app_;
};

TEST_F(BrowserPageItem, OnServesThePageThatFollowsEveryStartAndOffClosesThePort) {
  Start("");
  EXPECT_FALSE(Checked(kMenuBrowserPage));
  SystemCommand(kMenuBrowserPage);
  ASSERT_TRUE(Checked(kMenuBrowserPage)) << testing::PrintToString(boxes_.Texts());
  const uint16_t port = Form1->Options().httpPort;
  ASSERT_NE(port, 0);
  EXPECT_EQ(opened_, std::vector<std::string>{Url(port)});
  auto page = Get(port, "/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->ReceiveLines(1).rfind("HTTP/1.1 200", 0), 0u);

  // One page through two Starts: each run's events in turn.
  auto events = Get(port, "/events");
  ASSERT_TRUE(events);
  EXPECT_EQ(events->ReceiveLines(1).rfind("HTTP/1.1 200", 0), 0u);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    map_.calls.clear();
    Click(Form1->bStart);
    ASSERT_EQ(Form1->cGPSstring->Text(), "File finished");
    const std::string stream = ReceiveUntil(*events, "event: end");
    EXPECT_EQ(Count(stream, "event: run"), 1u) << stream;
    EXPECT_NE(stream.find("\"file\":\"walk.plt\""), std::string::npos) << stream;
    // The standard form the page takes sends the first point too.
    EXPECT_EQ(Count(stream, "event: fix"), 3u) << stream;
    EXPECT_NE(stream.find("\"result\":\"finished\""), std::string::npos) << stream;
    // The map gets its own form as without the page.
    EXPECT_EQ(map_.SentenceTexts().size(), 4u);
    Click(Form1->bCancel);
  }

  SystemCommand(kMenuBrowserPage);
  EXPECT_FALSE(Checked(kMenuBrowserPage));
  EXPECT_FALSE(LoopbackSocket().Connect(port));
  EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(boxes_.Texts());
}

// The port is stored once the page is switched on, so its address stays the same: the next
// start serves it again without opening another browser window (a page left open reconnects by
// itself).
TEST_F(BrowserPageItem, ThePortIsKeptAndTheNextStartServesItAgain) {
  Start("");
  SystemCommand(kMenuBrowserPage);
  const uint16_t port = Form1->Options().httpPort;
  Restart();
  EXPECT_EQ(ReadSetting("Replay", "HttpPort", "absent"), std::to_string(port));
  EXPECT_TRUE(Checked(kMenuBrowserPage));
  EXPECT_EQ(opened_.size(), 1u);
  auto page = Get(port, "/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->ReceiveLines(1).rfind("HTTP/1.1 200", 0), 0u);

  SystemCommand(kMenuBrowserPage);
  Restart();
  EXPECT_EQ(ReadSetting("Replay", "HttpPort", "absent"), "0");
  EXPECT_FALSE(Checked(kMenuBrowserPage));
  EXPECT_FALSE(LoopbackSocket().Connect(port));
}

// The first port offered is taken: a free one instead. A stored port that is taken: a message,
// and the item stays off.
TEST_F(BrowserPageItem, ATakenPortIsReplacedWhenNoneWasChosenAndReportedWhenOneWas) {
  LoopbackSocket first;
  first.Listen(kFirstHttpPort);  // or someone else holds it already: taken either way
  Start("");
  SystemCommand(kMenuBrowserPage);
  ASSERT_TRUE(Checked(kMenuBrowserPage)) << testing::PrintToString(boxes_.Texts());
  EXPECT_NE(Form1->Options().httpPort, kFirstHttpPort);
  EXPECT_EQ(opened_, std::vector<std::string>{Url(Form1->Options().httpPort)});
  SystemCommand(kMenuBrowserPage);

  LoopbackSocket holder;
  const uint16_t busy = holder.Listen();
  opened_.clear();
  Restart("[Replay]\r\nHttpPort=" + std::to_string(busy) + "\r\n");
  ASSERT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_EQ(boxes_.Texts()[0].rfind("Cannot show the replay in the browser: ", 0), 0u)
      << boxes_.Texts()[0];
  EXPECT_NE(boxes_.Texts()[0].find(std::to_string(busy)), std::string::npos) << boxes_.Texts()[0];
  EXPECT_FALSE(Checked(kMenuBrowserPage));
  boxes_.boxes.clear();
  SystemCommand(kMenuBrowserPage);
  EXPECT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_FALSE(Checked(kMenuBrowserPage));
  EXPECT_TRUE(opened_.empty());
}

// Switched off while a replay follows the page: the replay goes on to its end, then the port
// closes.
TEST_F(BrowserPageItem, SwitchedOffDuringAReplayTheServerGoesWhenTheReplayEnds) {
  Start("");
  WriteFileBytes(track_, TrackText(5));
  SystemCommand(kMenuBrowserPage);
  const uint16_t port = Form1->Options().httpPort;
  bool openDuringRun = false;
  map_.onSentence = [&](size_t number, const std::string&) {
    if (number == 1) SystemCommand(kMenuBrowserPage);
    if (number == 5) openDuringRun = LoopbackSocket().Connect(port);
  };
  Click(Form1->bStart);
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
  EXPECT_EQ(map_.SentenceTexts().size(), 8u);
  EXPECT_FALSE(Checked(kMenuBrowserPage));
  EXPECT_TRUE(openDuringRun);
  EXPECT_FALSE(LoopbackSocket().Connect(port));
}

// The key as stored, hand-edited ones too: a port turns the page on, anything else leaves it
// off; written back only once the page was chosen or the key was there.
TEST(BrowserPageSetting, IsReadAndWrittenAsHttpPort) {
  struct Case {
    std::optional<std::string> stored;
    bool on;
    uint16_t port;
    std::string written;  // "" : not written
  } cases[] = {
      {std::nullopt, false, 0, ""}, {"8080", true, 8080, "8080"}, {"0", false, 0, "0"},
      {"65536", false, 0, "0"},     {" 8080", false, 0, "0"},     {"-1", false, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("absent"));
    const ReplayKeyReader read = [&](const std::string& key) -> std::optional<std::string> {
      return key == "HttpPort" ? c.stored : std::nullopt;
    };
    const ReplayOptions options = ReadReplayOptions(read);
    EXPECT_EQ(options.browserPage, c.on);
    EXPECT_EQ(options.httpPort, c.port);
    std::string written;
    WriteReplayOptions(
        options,
        [&](const std::string& key, const std::string& value) {
          if (key == "HttpPort") written = value;
        },
        read);
    EXPECT_EQ(written, c.written);
  }
}

}  // namespace
