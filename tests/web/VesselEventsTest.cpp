// The other vessels on the page: their list in the run event, an event for each report, every
// report to a page of a paced run, the latest of each with the trail it missed to a late page and
// to a page of a run without a pace, and nothing of own ship's transponder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "track/DayNumber.h"
#include "web/EventHub.h"
#include "web/EventTexts.h"
#include "web/VesselFollower.h"

namespace {

std::vector<std::string> TakeAll(EventHub& hub, EventClient& client) {
  std::vector<std::string> texts;
  std::string text;
  while (hub.Take(client, text) == NextEvent::Text) texts.push_back(text);
  return texts;
}

// The events of texts that may hold several, each as its name and its data.
std::vector<std::pair<std::string, nlohmann::json>> Events(const std::vector<std::string>& texts) {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  for (const std::string& text : texts) {
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find("\n\n", at);
      const std::string one = text.substr(at, end - at);
      const size_t data = one.find("\ndata: ");
      events.emplace_back(one.substr(7, data - 7), nlohmann::json::parse(one.substr(data + 7)));
      at = end + 2;
    }
  }
  return events;
}

// A report of `vessel` at second `second` of the day, at latitude `second` / 1000.
struct Reporter {
  explicit Reporter(EventHub& hub) : follower(hub) {}
  VesselFollower follower;
  SourcePoint point;

  void Report(int vessel, int second, bool placed = true) {
    point.vessel = vessel;
    point.utcTime = true;
    point.point.time = EncodeDate(2026, 3, 12) + second / 86400.0;
    point.point.latitude = second / 1000.0;
    point.point.longitude = -vessel;
    point.speedKnots = 10.04;
    point.courseDegrees = 359.96;
    follower.Traffic(Epoch{vessel, placed ? &point : nullptr});
  }
};

TEST(VesselEventText, ItsMomentPlaceSpeedAndCourseAtThePanelsPrecision) {
  PageFix report;
  report.time = "2026-03-12T10:00:39.72Z";
  report.latitude = -34.6043264;
  report.longitude = -58.3820056;
  report.knots = 5.04;
  report.course = 202.25;
  EXPECT_EQ(VesselEventText(3, report),
            "event: vessel\ndata: {\"vessel\":3,\"time\":\"2026-03-12T10:00:39.72Z\","
            "\"lat\":-34.604326,\"lon\":-58.382006,\"knots\":5.0,\"course\":202.2}\n\n");
  EXPECT_EQ(VesselEventText(1, PageFix{}),
            "event: vessel\ndata: {\"vessel\":1,\"time\":null,\"lat\":null,\"lon\":null,"
            "\"knots\":null,\"course\":null}\n\n");
}

TEST(RunEventText, NamesTheVesselsOnlyWhenThereAreAny) {
  RunInfo run{"walk.plt", 2, "20x", "", ""};
  const std::string without = RunEventText(run);
  EXPECT_EQ(without.find("vessels"), std::string::npos) << without;
  run.vessels = {{1, 200000001, "HARBOUR \"PILOT\"", 'A'}, {2, 316001234, "", 'B'}};
  EXPECT_EQ(RunEventText(run),
            "event: run\ndata: {\"file\":\"walk.plt\",\"total\":2,\"pace\":\"20x\",\"tiles\":\"\","
            "\"attribution\":\"\",\"vessels\":[{\"vessel\":1,\"mmsi\":200000001,"
            "\"name\":\"HARBOUR \\\"PILOT\\\"\",\"class\":\"A\"},{\"vessel\":2,\"mmsi\":316001234,"
            "\"name\":\"\",\"class\":\"B\"}]}\n\n");
}

TEST(VesselFollower, APacedRunsPageGetsEveryReportALatePageTheLatestOfEachAfterItsTrail) {
  EventHub hub;
  auto early = hub.Join([] {});
  hub.StartRun(RunEventText({"walk.plt", 0, "1x", "", ""}));
  Reporter reporter(hub);
  reporter.Report(1, 10);
  reporter.Report(0, 11);         // own ship's transponder: the page has its fix
  reporter.Report(2, 12, false);  // no place: nothing to draw
  reporter.Report(2, 13);
  hub.Fix(EventText("fix", "{\"n\":1}"));
  reporter.Report(1, 20);
  auto late = hub.Join([] {});

  const auto seen = Events(TakeAll(hub, *early));
  std::vector<std::pair<std::string, int>> told;
  for (const auto& [name, data] : seen) {
    told.emplace_back(name, name == "vessel" ? data["lat"].get<double>() * 1000 + 0.5 : 0);
  }
  const std::vector<std::pair<std::string, int>> every{
      {"run", 0}, {"vessel", 10}, {"vessel", 13}, {"fix", 0}, {"vessel", 20}};
  EXPECT_EQ(told, every);
  EXPECT_EQ(seen[1].second["time"], "2026-03-12T00:00:10Z");
  EXPECT_EQ(seen[1].second["lon"], -1.0);
  EXPECT_EQ(seen[1].second["knots"], 10.0);
  EXPECT_EQ(seen[1].second["course"], 360.0);

  told.clear();
  const auto lateEvents = Events(TakeAll(hub, *late));
  for (const auto& [name, data] : lateEvents) {
    told.emplace_back(name, name == "vessel" ? data["lat"].get<double>() * 1000 + 0.5 : 0);
  }
  const std::vector<std::pair<std::string, int>> latest{
      {"run", 0}, {"fix", 0}, {"trail", 0}, {"vessel", 20}, {"vessel", 13}};
  EXPECT_EQ(told, latest) << "the latest of each vessel, in the vessels' order, after its trail";
  EXPECT_EQ(lateEvents[2].second.dump(), R"({"points":[[0.01,-1.0]],"vessel":1})");

  // A long run: a late page gets the places of the last reports kept, the newest last.
  for (int second = 100; second < 100 + int(kTrailPoints) + 5; ++second) reporter.Report(3, second);
  auto later = hub.Join([] {});
  const auto laterEvents = Events(TakeAll(hub, *later));
  ASSERT_GE(laterEvents.size(), 3u);
  const auto& trail = laterEvents[laterEvents.size() - 2];
  ASSERT_EQ(trail.first, "trail");
  EXPECT_EQ(trail.second["vessel"], 3);
  ASSERT_EQ(trail.second["points"].size(), kTrailPoints - 1);
  EXPECT_NEAR(trail.second["points"].back()[0].get<double>(), (100 + kTrailPoints + 3) / 1000.0,
              1e-9);
  EXPECT_NEAR(trail.second["points"].front()[0].get<double>(), (100 + 5) / 1000.0, 1e-9);

  hub.StartRun(RunEventText({"next.plt", 0, "1x", "", ""}));
  auto next = hub.Join([] {});
  EXPECT_EQ(Events(TakeAll(hub, *next)).size(), 1u) << "a new run has no vessels yet";
}

TEST(VesselFollower, ALatePageOfManyVesselsGetsTheirNewestPlacesWithinItsBacklog) {
  constexpr int kVessels = 100;
  EventHub hub;
  hub.StartRun(RunEventText({"walk.plt", 0, "1x", "", ""}));
  Reporter reporter(hub);
  for (int second = 1; second <= int(kTrailPoints); ++second) {
    for (int vessel = 1; vessel <= kVessels; ++vessel) reporter.Report(vessel, second);
  }
  auto late = hub.Join([] {});
  reporter.Report(1, int(kTrailPoints) + 1);  // not the one that drops it
  std::vector<std::string> texts;
  std::string text;
  NextEvent next;
  while ((next = hub.Take(*late, text)) == NextEvent::Text) texts.push_back(text);
  EXPECT_EQ(next, NextEvent::Idle) << "the late page was dropped";
  std::map<int, std::vector<int>> trails;
  int reports = 0;
  for (const auto& [name, data] : Events(texts)) {
    if (name == "vessel") ++reports;
    if (name != "trail") continue;
    for (const auto& point : data["points"]) {
      trails[data["vessel"]].push_back(static_cast<int>(point[0].get<double>() * 1000 + 0.5));
    }
  }
  EXPECT_EQ(reports, kVessels + 1);
  ASSERT_EQ(trails.size(), size_t{kVessels});
  const int share = int(kTrailCatchUp) / kVessels;
  std::vector<int> newest;
  for (int second = int(kTrailPoints) - share; second < int(kTrailPoints); ++second)
    newest.push_back(second);
  EXPECT_EQ(trails[1], newest) << "the newest places before the latest report";
  EXPECT_EQ(trails[kVessels], newest);
}

TEST(VesselFollower, AnUnpacedRunsPageGetsTheLatestOfEachVesselAndItsTrailBeforeTheEnd) {
  constexpr int kReports = 3000, kVessels = 3;
  EventHub hub(4096);
  std::mutex wakeMutex;
  std::condition_variable woken;
  bool awake = false;
  auto slow = hub.Join([&] {
    std::lock_guard lock(wakeMutex);
    awake = true;
    woken.notify_one();
  });
  hub.StartRun(RunEventText({"walk.plt", 0, "as fast as possible", "", ""}), true);
  std::vector<std::string> texts;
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
      texts.push_back(text);
      if (text.starts_with("event: end")) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a browser drawing
    }
  });
  Reporter reporter(hub);
  for (int second = 1; second <= kReports; ++second) reporter.Report(1 + second % kVessels, second);
  hub.End(EndEventText(true));
  page.join();

  const auto events = Events(texts);
  std::map<int, std::vector<int>> seen;  // of each vessel, its reports' seconds, trails and all
  size_t reports = 0;
  const auto second = [](const nlohmann::json& lat) {
    return static_cast<int>(lat.get<double>() * 1000 + 0.5);
  };
  for (const auto& [name, data] : events) {
    if (name == "trail") {
      for (const auto& point : data["points"]) seen[data["vessel"]].push_back(second(point[0]));
    } else if (name == "vessel") {
      ++reports;
      seen[data["vessel"]].push_back(second(data["lat"]));
    }
  }
  std::map<int, std::vector<int>> every;
  for (int s = 1; s <= kReports; ++s) every[1 + s % kVessels].push_back(s);
  EXPECT_EQ(seen, every) << "each trail whole, in order, the latest report last";
  EXPECT_EQ(events.back().first, "end");
  EXPECT_LT(reports, size_t{kReports} / 4) << "a page behind is sent the latest only";
}

}  // namespace
