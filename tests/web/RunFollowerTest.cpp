// What the pages are told of a run: nothing of a run refused before it began, the run and its
// end of one that finished with nothing to send, the run as soon as it reads a point.
#include "web/RunFollower.h"

#include <gtest/gtest.h>

#include <string>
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
    follower.Start(0, "1x", nullptr, false, RunEventText({"walk.txt", 0, "1x", "", ""}));
    EXPECT_TRUE(Names(hub, *client).empty()) << "told before the run read anything";
    if (c.readsAPoint) {
      TrackPoint point;
      point.latitude = 47;
      point.longitude = 11;
      follower.PointRead(point);
    }
    follower.End(c.finished, EndEventText(c.finished));
    EXPECT_EQ(Names(hub, *client), c.told);
  }
}

}  // namespace
