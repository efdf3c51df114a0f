// What the pages are told of a run: nothing of a run refused before it began, the run and its
// end of one that finished with nothing to send, the run as soon as it reads a point.
#include "web/RunFollower.h"

#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "track/DayNumber.h"
#include "web/EventTexts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

// The data of an event: its JSON.
nlohmann::json DataOf(const std::string& event) {
  return nlohmann::json::parse(event.substr(event.find("data: ") + 6));
}

// The standard form's sentences of an epoch, as standard output sends them.
std::vector<std::string> StandardTexts(const Epoch& epoch) {
  std::vector<std::string> texts;
  const auto take = [&texts](const std::string& text, SentenceKind) { texts.push_back(text); };
  epoch.ForEach(SentenceForm::Standard, CyclePart::BeforePause, take);
  epoch.ForEach(SentenceForm::Standard, CyclePart::AfterPause, take);
  return texts;
}

// A page's fix carries the sentences standard output sends for it, whether the run builds the
// standard form or the fix alone: also for a receiver that has had no fix yet (its position
// fields empty) and while a fix is lost after one.
TEST(RunFollower, TheFixsSentencesAreTheStandardForms) {
  const FixedOffsetZone utc(0);
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  for (const ReceiverChoice& receiver : {ReceiverChoice{}, FullReceiverChoice()}) {
    for (const bool standard : {true, false}) {
      SCOPED_TRACE(standard ? "the standard form built" : "the fix alone");
      EventHub hub;
      auto page = hub.Join([] {});
      RunFollower follower(hub);
      follower.Start(30, "1x", receiver, false, RunEventText({"walk.txt", 30, "1x", "", ""}));
      CycleForms forms;
      forms.map = false;
      forms.standard = true;
      forms.zone = &utc;
      forms.utcClock = &utcClock;
      forms.receiver = receiver;
      PointCycles sent(forms);  // what standard output sends
      forms.standard = standard;
      forms.fix = true;
      PointCycles followed(forms);
      SourcePoint point;
      for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        point.point = {47 + n * 1e-4, 11.4, 1500, EncodeDate(2024, 6, 15) + 0.5 + n / 86400.0};
        point.fixLost = n <= 5 || (n > 12 && n < 16);
        sent.Take(point);
        const std::vector<std::string> texts = StandardTexts(Epoch{0, &point, &sent.Build(), n});
        followed.Take(point);
        const Epoch epoch{0, &point, &followed.Build(), n};
        follower.Send(epoch, CyclePart::BeforePause);
        follower.Done(epoch);
        std::string text;
        std::vector<std::string> fixes;
        while (hub.Take(*page, text) == NextEvent::Text) {
          if (text.starts_with("event: fix")) fixes.push_back(text);
        }
        ASSERT_EQ(fixes.size(), 1u);
        EXPECT_EQ(DataOf(fixes[0])["sentences"], texts);
      }
    }
  }
}

// A run followed live tells the hub no fix while no page is open, yet a page that joins gets the
// fixes from then on and, at the end, the last one; so does a page that joins after the end,
// with the whole line.
TEST(RunFollower, ALiveRunWithNoPageOpenStillGivesALatePageTheLastFix) {
  constexpr int kFixes = 600;
  struct Case {
    const char* what;
    int joinAt;   // the fix after which the first page joins; 0: none joins during the run
    int leaveAt;  // the fix after which it leaves; 0: it stays
  };
  const Case cases[] = {
      {"no page until after the end", 0, 0},
      {"a page from the middle", 200, 0},
      {"a page that left in the middle", 100, 300},
  };
  const FixedOffsetZone utc(0);
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventHub hub;
    RunFollower follower(hub);
    follower.Start(kFixes, "as fast as possible", ReceiverChoice{}, true,
                   RunEventText({"walk.txt", kFixes, "as fast as possible", "", ""}));
    CycleForms forms;
    forms.map = false;
    forms.standard = true;
    forms.zone = &utc;
    forms.utcClock = &utcClock;
    PointCycles cycles(forms);
    SourcePoint point;
    std::shared_ptr<EventClient> during;
    std::vector<std::string> duringEvents;
    const auto read = [&] {
      std::string text;
      while (during && hub.Take(*during, text) == NextEvent::Text) duringEvents.push_back(text);
    };
    std::vector<std::string> lastTexts;
    for (int n = 1; n <= kFixes; ++n) {
      point.point = {47 + n * 1e-5, 11.4, 1500, EncodeDate(2024, 6, 15) + 0.5 + n / 86400.0};
      TrackPoint line;
      line.latitude = point.point.latitude;
      line.longitude = point.point.longitude;
      follower.PointRead(0, line);
      cycles.Take(point);
      const Epoch epoch{0, &point, &cycles.Build(), n};
      follower.Send(epoch, CyclePart::BeforePause);
      follower.Done(epoch);
      lastTexts = StandardTexts(epoch);
      read();
      if (n == c.joinAt) during = hub.Join([] {});
      if (n == c.leaveAt) {
        hub.Leave(during);
        during = nullptr;
      }
    }
    if (c.joinAt != 0 && c.leaveAt == 0) {
      EXPECT_TRUE(std::any_of(duringEvents.begin(), duringEvents.end(), [](const std::string& e) {
        return e.starts_with("event: fix");
      })) << "the page open got no fix before the end";
    }
    follower.End(true, EndEventText(true));
    read();
    auto late = hub.Join([] {});
    std::vector<std::string> lateEvents;
    std::string text;
    while (hub.Take(*late, text) == NextEvent::Text) lateEvents.push_back(text);

    for (const auto* events : {&duringEvents, &lateEvents}) {
      if (events == &duringEvents && (c.joinAt == 0 || c.leaveAt != 0)) continue;
      SCOPED_TRACE(events == &lateEvents ? "the page after the end" : "the page during the run");
      size_t points = 0;
      std::vector<int> fixes;
      std::string lastFix;
      for (const std::string& event : *events) {
        if (event.starts_with("event: track")) points += DataOf(event)["points"].size();
        if (event.starts_with("event: fix")) {
          fixes.push_back(DataOf(event)["n"]);
          lastFix = event;
        }
      }
      ASSERT_FALSE(events->empty());
      EXPECT_TRUE(events->front().starts_with("event: run"));
      EXPECT_TRUE(events->back().starts_with("event: end"));
      EXPECT_EQ(points, size_t{kFixes}) << "the whole line";
      ASSERT_FALSE(fixes.empty());
      EXPECT_GT(fixes.front(), c.joinAt) << "a fix older than the page";
      EXPECT_EQ(fixes.back(), kFixes);
      EXPECT_EQ(DataOf(lastFix)["sentences"], lastTexts);
    }
  }
}

}  // namespace

// The fix held for a page that comes after the end outlives the run that made it: its sentences
// are written from the follower's own choice, never from the run's texts, gone by then.
TEST(RunFollower, AFixHeldPastTheRunsEndIsWrittenFromTheFollowersOwnTexts) {
  const FixedOffsetZone utc(0);
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  EventHub hub;
  RunFollower follower(hub);
  ReceiverChoice receiver;
  receiver.talker = "GN";
  follower.Start(1, "as fast as possible", receiver, true,
                 RunEventText({"walk.txt", 1, "as fast as possible", "", ""}));
  {
    CycleForms forms;
    forms.map = false;
    forms.standard = true;
    forms.zone = &utc;
    forms.utcClock = &utcClock;
    forms.receiver = receiver;
    auto cycles = std::make_unique<PointCycles>(forms);
    SourcePoint point;
    point.point = {47, 11.4, 1500, EncodeDate(2024, 6, 15) + 0.5};
    cycles->Take(point);
    const Epoch epoch{0, &point, &cycles->Build(), 1};
    follower.Send(epoch, CyclePart::BeforePause);
    follower.Done(epoch);
    cycles.reset();  // the run is over: its cycles, and the talker they held, are gone
  }
  follower.End(true, EndEventText(true));
  auto late = hub.Join([] {});
  std::string text, fix;
  while (hub.Take(*late, text) == NextEvent::Text) {
    if (text.starts_with("event: fix")) fix = text;
  }
  ASSERT_FALSE(fix.empty());
  const auto data = DataOf(fix);
  ASSERT_FALSE(data["sentences"].empty());
  for (const auto& sentence : data["sentences"]) {
    EXPECT_TRUE(sentence.get<std::string>().starts_with("$GN")) << sentence;
  }
}
