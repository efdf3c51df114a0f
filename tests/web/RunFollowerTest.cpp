// What the pages are told of a run: nothing of a run refused before it began, the run and its
// end of one that finished with nothing to send, the run as soon as it reads a point.
#include "web/RunFollower.h"

#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "track/DayNumber.h"
#include "web/EventTexts.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(RunFollower, AnUnpacedRunWaitsForASlowPageItsBudgetInAllThenLetsItGo) {
  EventHub hub(4096);
  auto slow = hub.Join([] {});
  int gaveUp = 0;
  RunFollower follower(
      hub, [&] { ++gaveUp; }, std::chrono::milliseconds(200));
  follower.Start(0, "as fast as possible", ReceiverChoice{}, true,
                 RunEventText({"walk.txt", 0, "as fast as possible", "", ""}));
  // The page takes an event now and then: every wait of the run ends soon, but they add up to
  // seconds, as a slow browser's add up to half an hour on a long track.
  std::atomic<bool> done = false;
  std::thread page([&] {
    std::string text;
    while (!done && hub.Take(*slow, text) != NextEvent::Gone) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
  point.point = {47.27, 11.4, 1500, EncodeDate(2024, 6, 15) + 0.5};
  for (int n = 1; n <= 1000; ++n) {
    cycles.Take(point);
    const Epoch epoch{0, &point, &cycles.Build(), n};
    follower.Send(epoch, CyclePart::BeforePause);
    follower.Send(epoch, CyclePart::AfterPause);
    follower.Done(epoch);
  }
  done = true;
  page.join();
  EXPECT_EQ(gaveUp, 1) << "said once";
  std::string text;
  EXPECT_EQ(hub.Take(*slow, text), NextEvent::Gone) << "the slow page was let go";
}

}  // namespace
