// The pages' queues: every page gets the events in order, a late one the run so far, and one
// that falls behind its bound is let go without holding the others.
#include "web/EventHub.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Everything the client has now, its texts in order.
std::vector<std::string> TakeAll(EventHub& hub, EventClient& client, NextEvent* last = nullptr) {
  // Takes until the hub has no more text. The answer that ended the loop goes to `last`: Idle when
  // the page is merely up to date, Gone when it was dropped or the hub closed. That final Take
  // also tells the hub that the last text was written.
  std::vector<std::string> texts;
  std::string text;
  NextEvent next;
  while ((next = hub.Take(client, text)) == NextEvent::Text) texts.push_back(text);
  if (last) *last = next;
  return texts;
}

// The number makes each fix distinct, so a test can tell a lost, repeated or reordered event from
// the right one.
std::string Fix(int n) { return EventText("fix", "{\"n\":" + std::to_string(n) + "}"); }

TEST(EventHub, EveryPageGetsTheEventsInOrderAndIsWokenWhenIdle) {
  EventHub hub;
  int wakes = 0;
  auto client = hub.Join([&] { ++wakes; });
  NextEvent last;
  // The page has to run into Idle first: a wake comes only to a page that found nothing to take.
  EXPECT_TRUE(TakeAll(hub, *client, &last).empty()) << "no run yet: nothing";
  EXPECT_EQ(last, NextEvent::Idle);
  hub.StartRun(RunEventText({"walk.txt", 2, "1x", "", ""}));
  EXPECT_EQ(wakes, 1);
  // Coordinates are whole millionths of a degree, so 1000000 appears as 1.000000 in the event.
  hub.AddPoint({1000000, 2000000});
  hub.Fix(Fix(1));
  hub.AddPoint({3000000, 4000000});
  hub.Fix(Fix(2));
  hub.End(EndEventText(true));
  EXPECT_EQ(wakes, 1) << "woken once, when it had something again";
  const std::vector<std::string> texts = TakeAll(hub, *client);
  // The run, then a track event and a fix for each of the two points, then the end. A point
  // reaches the page ahead of the fix that follows it.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0].rfind("event: run\n", 0), 0u);
  EXPECT_EQ(texts[1], "event: track\ndata: {\"points\":[[1.000000,2.000000]]}\n\n");
  EXPECT_EQ(texts[2], Fix(1));
  EXPECT_EQ(texts[3], "event: track\ndata: {\"points\":[[3.000000,4.000000]]}\n\n");
  EXPECT_EQ(texts[4], Fix(2));
  EXPECT_EQ(texts[5], EndEventText(true));
  EXPECT_TRUE(hub.Drain(std::chrono::milliseconds(0)));
}

TEST(EventHub, ALatePageGetsTheRunThePointsSoFarTheLastFixAndTheEnd) {
  EventHub hub;
  hub.StartRun(RunEventText({"old.txt", 0, "1x", "", ""}));
  // Belongs to the run that the next StartRun replaces. It must appear neither in the late page's
  // points nor in PointsHeld() below.
  hub.AddPoint({1, 1});
  hub.StartRun(RunEventText({"walk.txt", 0, "1x", "", ""}));
  // Two full events and ten points over, so the late page must get exactly three track events, at
  // indexes 1 to 3.
  const int count = int(kPointsPerEvent) * 2 + 10;
  for (int i = 0; i < count; ++i) hub.AddPoint({i, -i});
  hub.Fix(Fix(1));
  hub.Fix(Fix(2));
  hub.End(EndEventText(false));
  auto late = hub.Join([] {});
  const std::vector<std::string> texts = TakeAll(hub, *late);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_NE(texts[0].find("walk.txt"), std::string::npos) << "the current run only";
  std::string points;
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(texts[i].rfind("event: track\n", 0), 0u) << texts[i];
    points += texts[i];
  }
  EXPECT_NE(texts[1].find("[[0.000000,0.000000],[0.000001,-0.000001],"), std::string::npos);
  // The last point is count - 1 millionths, so 521 would be written 0.000521. Three zeros before
  // the number fit only while count - 1 has three digits, which limits how far kPointsPerEvent can
  // grow.
  EXPECT_NE(texts[3].find("[0.000" + std::to_string(count - 1) + ",-0.000" +
                          std::to_string(count - 1) + "]]"),
            std::string::npos)
      << texts[3];
  EXPECT_EQ(texts[4], Fix(2)) << "the last fix only";
  EXPECT_EQ(texts[5], EndEventText(false));
  EXPECT_EQ(hub.PointsHeld(), size_t(count));
}

TEST(EventHub, ANewRunWhileALatePageCatchesUpSkipsTheOldPoints) {
  EventHub hub;
  hub.StartRun(RunEventText({"a.txt", 0, "1x", "", ""}));
  // More points than one event holds, so the page is still catching up when the second run begins.
  for (int i = 0; i < 1000; ++i) hub.AddPoint({i, i});
  hub.Fix(Fix(1));
  auto late = hub.Join([] {});
  std::string text;
  ASSERT_EQ(hub.Take(*late, text), NextEvent::Text);  // the run
  ASSERT_EQ(hub.Take(*late, text), NextEvent::Text);  // the first batch of points
  hub.StartRun(RunEventText({"b.txt", 0, "1x", "", ""}));
  const std::vector<std::string> rest = TakeAll(hub, *late);
  // The remaining points of the old run are skipped, but its last fix still comes, ahead of the
  // new run's event.
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0], Fix(1));
  EXPECT_NE(rest[1].find("b.txt"), std::string::npos);
}

TEST(EventHub, APageBeyondItsBoundIsDroppedAndTheOthersGoOn) {
  EventHub hub(4096);
  int stalledWakes = 0;
  auto reading = hub.Join([] {});
  auto stalled = hub.Join([&] { ++stalledWakes; });
  std::string text;
  ASSERT_EQ(hub.Take(*stalled, text), NextEvent::Idle);
  hub.StartRun(RunEventText({"walk.txt", 0, "1x", "", ""}));
  std::vector<std::string> got;
  // Each fix is some 26 to 28 bytes of text, so 200 of them come to about 5.5 KB, past the bound
  // of 4096. The reading page is emptied after every one and never comes near it.
  for (int n = 1; n <= 200; ++n) {
    hub.Fix(Fix(n));
    for (const std::string& t : TakeAll(hub, *reading)) got.push_back(t);
  }
  EXPECT_EQ(got.size(), 201u) << "the reading page got every event";
  EXPECT_EQ(got.back(), Fix(200));
  // The stalled one was woken when it was dropped, and has nothing left: its memory is free.
  EXPECT_GE(stalledWakes, 1);
  EXPECT_EQ(stalled->bytes, 0u);
  EXPECT_TRUE(stalled->queue.empty());
  EXPECT_EQ(hub.Take(*stalled, text), NextEvent::Gone);
  EXPECT_TRUE(hub.Drain(std::chrono::milliseconds(0))) << "a dropped page is not waited for";
}

TEST(EventHub, NoMorePagesThanItsBoundFollowAtOnce) {
  EventHub hub;
  std::vector<std::shared_ptr<EventClient>> pages;
  for (size_t i = 0; i < kMaxPages; ++i) pages.push_back(hub.Join([] {}));
  EXPECT_EQ(hub.Join([] {}), nullptr);
  // `pages` still holds the pointer, so it is Leave that frees the place, not the release of the
  // client.
  hub.Leave(pages.back());
  EXPECT_NE(hub.Join([] {}), nullptr) << "one left: one more may come";
}

TEST(EventHub, DrainWaitsForTheLastWriteAndCloseEndsEveryPage) {
  EventHub hub;
  auto client = hub.Join([] {});
  hub.StartRun(RunEventText({"walk.txt", 0, "1x", "", ""}));
  // Drain counts a text as done only when the page comes back for the next one. It therefore waits
  // while the event is queued, and still after it was taken, until the Take that answers Idle.
  EXPECT_FALSE(hub.Drain(std::chrono::milliseconds(10))) << "queued";
  std::string text;
  ASSERT_EQ(hub.Take(*client, text), NextEvent::Text);
  EXPECT_FALSE(hub.Drain(std::chrono::milliseconds(10))) << "taken, not yet written";
  ASSERT_EQ(hub.Take(*client, text), NextEvent::Idle);
  EXPECT_TRUE(hub.Drain(std::chrono::milliseconds(0)));
  hub.Close();
  EXPECT_EQ(hub.Take(*client, text), NextEvent::Gone);
  // After Close, Join still returns a client rather than null, but one whose first Take is already
  // Gone.
  EXPECT_EQ(hub.Take(*hub.Join([] {}), text), NextEvent::Gone) << "none joins after";
}

TEST(EventHub, AStopEndsTheWayOutsWaitForThePagesAndDropsNone) {
  EventHub hub(4096);
  auto stalled = hub.Join([] {});
  hub.StartRun(RunEventText({"walk.txt", 0, "as fast as possible", "", ""}));
  hub.Fix(EventText("fix", std::string(3000, 'x')));
  std::atomic<bool> stop = false;
  hub.StopWaitingWhen([&] { return stop.load(); });
  stop = true;  // Ctrl-C, before the way out waits for the page that does not read
  EXPECT_FALSE(stalled->dropped) << "the run ends: the page is not let go for it";
  EXPECT_FALSE(hub.Drain(std::chrono::hours(1))) << "the way out waits a moment, not the hour";
}

}  // namespace
