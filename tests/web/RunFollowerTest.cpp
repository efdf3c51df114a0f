// What the pages are told of a run: nothing of a run refused before it began, the run and its
// end of one that finished with nothing to send, the run as soon as it reads a point.
#include "web/RunFollower.h"

#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "track/DayNumber.h"
#include "web/EventTexts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> Names(EventHub& hub, EventClient& client) {
  std::vector<std::string> names;
  std::string text;
  while (hub.Take(client, text) == NextEvent::Text)
    names.push_back(text.substr(0, text.find('\n')));
  return names;
}

TEST(RunFollower, TellsARunOnlyOnceItBegins) {
  struct Case {
    const char* what;
    bool readsAPoint;
    bool finished;
    std::vector<std::string> told;
  } cases[] = {
      {"refused before it began", false, false, {}},
      {"finished with nothing sent", false, true, {"event: run", "event: end"}},
      {"cancelled after a point", true, false, {"event: run", "event: track", "event: end"}},
      {"finished after a point", true, true, {"event: run", "event: track", "event: end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventHub hub;
    auto client = hub.Join([] {});
    RunFollower follower(hub);
    follower.Start(0, "1x", ReceiverChoice{}, false, RunEventText({"walk.txt", 0, "1x", "", ""}));
    EXPECT_TRUE(Names(hub, *client).empty()) << "told before the run read anything";
    if (c.readsAPoint) {
      TrackPoint point;
      point.latitude = 47;
      point.longitude = 11;
      follower.PointRead(0, point);
    }
    follower.End(c.finished, EndEventText(c.finished));
    EXPECT_EQ(Names(hub, *client), c.told);
  }
}

// A page that takes an event now and then, as a busy browser does, neither holds an unpaced
// run nor is dropped: once the run ends it has the whole line, the last fix and the end, and
// far fewer events than fixes.
TEST(RunFollower, AnUnpacedRunIsFollowedLiveAtThePagesOwnPace) {
  constexpr int kFixes = 3000;
  EventHub hub(4096);
  std::mutex wakeMutex;
  std::condition_variable woken;
  bool awake = false;
  auto slow = hub.Join([&] {
    std::lock_guard lock(wakeMutex);
    awake = true;
    woken.notify_one();
  });
  RunFollower follower(hub);
  follower.Start(kFixes, "as fast as possible", ReceiverChoice{}, true,
                 RunEventText({"walk.txt", kFixes, "as fast as possible", "", ""}));
  std::vector<std::string> events;
  std::thread page([&] {
    std::string text;
    for (;;) {
      const NextEvent next = hub.Take(*slow, text);
      if (next == NextEvent::Gone) break;
      if (next == NextEvent::Idle) {
        std::unique_lock lock(wakeMutex);
        woken.wait(lock, [&] { return awake; });
        awake = false;
        continue;
      }
      events.push_back(text);
      if (text.starts_with("event: end")) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a browser drawing
    }
  });
  const FixedOffsetZone utc(0);
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  CycleForms forms;
  forms.map = false;
  forms.standard = true;
  forms.zone = &utc;
  forms.utcClock = &utcClock;
  PointCycles cycles(forms);
  SourcePoint point;
  for (int n = 1; n <= kFixes; ++n) {
    point.point = {47 + n * 1e-5, 11.4, 1500, EncodeDate(2024, 6, 15) + 0.5 + n / 86400.0};
    TrackPoint read;
    read.latitude = point.point.latitude;
    read.longitude = point.point.longitude;
    follower.PointRead(0, read);
    cycles.Take(point);
    const Epoch epoch{0, &point, &cycles.Build(), n};
    follower.Send(epoch, CyclePart::BeforePause);
    follower.Send(epoch, CyclePart::AfterPause);
    follower.Done(epoch);
  }
  follower.End(true, EndEventText(true));
  page.join();

  size_t points = 0;
  std::string lastFix;
  for (const std::string& event : events) {
    if (event.starts_with("event: track")) {
      const auto data = nlohmann::json::parse(event.substr(event.find("data: ") + 6));
      points += data["points"].size();
    }
    if (event.starts_with("event: fix")) lastFix = event;
  }
  EXPECT_EQ(points, size_t{kFixes}) << "the whole line";
  ASSERT_FALSE(lastFix.empty());
  const auto fix = nlohmann::json::parse(lastFix.substr(lastFix.find("data: ") + 6));
  EXPECT_EQ(fix["n"], kFixes) << lastFix;
  EXPECT_TRUE(events.back().starts_with("event: end"));
  EXPECT_LT(events.size(), size_t{kFixes} / 4) << "a page behind is sent the latest fix only";
}

// A run that builds the fix alone (no output takes the standard form) gives the page the same
// fix event as one that builds the standard form: its sky and sentences are worked out when a
// page takes the fix, by the same writers. Full cycles, a lost fix, the GN talker, a high mask.
TEST(RunFollower, TheFixAloneMakesTheSameEventAsTheStandardForm) {
  const FixedOffsetZone utc(0);
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  ReceiverChoice gn;
  gn.talker = "GN";
  gn.maskDegrees = 30;
  for (const ReceiverChoice& receiver : {ReceiverChoice{}, FullReceiverChoice(), gn}) {
    std::vector<std::string> events[2];
    for (int lazy = 0; lazy < 2; ++lazy) {
      EventHub hub;
      auto page = hub.Join([] {});
      RunFollower follower(hub);
      follower.Start(40, "1x", receiver, false, RunEventText({"walk.txt", 40, "1x", "", ""}));
      CycleForms forms;
      forms.map = true;
      forms.standard = lazy == 0;
      forms.fix = true;
      forms.zone = &utc;
      forms.utcClock = &utcClock;
      forms.receiver = receiver;
      PointCycles cycles(forms);
      SourcePoint point;
      for (int n = 1; n <= 40; ++n) {
        point.point = {-0.0002 + n * 1.37e-5, 179.9999 + n * 2.1e-6, 100.0 * n,
                       EncodeDate(2024, 6, 15) + 0.5 + n * 0.37 / 86400.0};
        point.fixLost = n > 10 && n < 15;
        cycles.Take(point);
        const Epoch epoch{0, &point, &cycles.Build(), n};
        follower.Send(epoch, CyclePart::BeforePause);
        follower.Send(epoch, CyclePart::AfterPause);
        follower.Done(epoch);
        std::string text;
        while (hub.Take(*page, text) == NextEvent::Text) {
          if (text.starts_with("event: fix")) events[lazy].push_back(text);
        }
      }
    }
    ASSERT_EQ(events[0].size(), 40u);
    EXPECT_EQ(events[1], events[0]);
  }
}

}  // namespace
