// Requests as gpsd 3.22 answers them (each expectation is what gpsd itself answered to the same
// line), and request lines cut where gpsd cuts them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gpsdserver/GpsdRequests.h"

namespace {

using nlohmann::json;

struct Session {
  GpsdDevice device{"trailcast:walk.plt", "Trailcast replay", "2026-03-12T10:00:00.000Z", false};
  std::string version = VersionText("1.03", "1.03");
  std::string tpv, sky;
  GpsdRequests requests;

  std::vector<json> Ask(std::string_view line) {
    std::vector<std::string> answers;
    requests.Answer(line, {device, version, tpv, sky, "2026-03-12T10:00:01.000Z"}, answers);
    std::vector<json> objects;
    for (const std::string& answer : answers) objects.push_back(json::parse(answer));
    return objects;
  }
};

// The classes of the answers, with an ERROR's message after it.
std::vector<std::string> Classes(const std::vector<json>& answers) {
  std::vector<std::string> classes;
  for (const json& answer : answers) {
    std::string text = answer["class"];
    if (text == "ERROR") text += " " + answer["message"].get<std::string>();
    classes.push_back(text);
  }
  return classes;
}

TEST(GpsdRequests, AnswersEachCommandAsGpsdDoes) {
  struct Case {
    std::string line;
    std::vector<std::string> classes;
  };
  const Case cases[] = {
      {"?VERSION;\n", {"VERSION"}},
      {"?DEVICES;\n", {"DEVICES"}},
      {"?WATCH;\n", {"DEVICES", "WATCH"}},
      {"?WATCH={\"enable\":true,\"json\":true};\n", {"DEVICES", "WATCH"}},
      {"?POLL;\n", {"POLL"}},
      {"?DEVICE;\n", {"DEVICE"}},
      {"?DEVICE={\"path\":\"trailcast:walk.plt\"};\n", {"DEVICE"}},
      {"?VERSION;?DEVICES;\n", {"VERSION", "DEVICES"}},
      {"?VERSION;\r\n", {"VERSION"}},
      // Not a request at all: passed over.
      {"FOO\n", {}},
      {"\n", {}},
      {"?FOO;\n", {"ERROR Unrecognized request '?FOO;\n'"}},
      {"?VERSION\n", {"ERROR Unrecognized request '?VERSION\n'"}},
      {"?version;\n", {"ERROR Unrecognized request '?version;\n'"}},
      {"?\n", {"ERROR Unrecognized request '?\n'"}},
      {"?;\n", {"ERROR Unrecognized request '?;\n'"}},
      {"?VERSION;junk\n", {"VERSION", "ERROR Unrecognized request 'junk\n'"}},
      // Broken arguments: the error, then the watch gpsd turns on anyway.
      {"?WATCH={bad}\n",
       {"ERROR Invalid WATCH: non-whitespace when expecting attribute start", "DEVICES", "WATCH"}},
      {"?WATCH={};\n",
       {"ERROR Invalid WATCH: non-whitespace when expecting attribute start", "DEVICES", "WATCH"}},
      {"?WATCH=;\n",
       {"ERROR Invalid WATCH: non-whitespace when expecting object start", "DEVICES", "WATCH"}},
      {"?WATCH={\"json\":true\n",
       {"ERROR Invalid WATCH: non-whitespace when expecting attribute start", "DEVICES", "WATCH"}},
      {"?WATCH={\"device\":\"/dev/x\"};\n", {"ERROR No such device as /dev/x"}},
      {"?DEVICE={\"path\":\"x\"};\n", {"ERROR Can't open x."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Session session;
    EXPECT_EQ(Classes(session.Ask(c.line)), c.classes);
  }
}

TEST(GpsdRequests, WatchKeepsWhatWasSetAndIgnoresWhatIsNotItsType) {
  Session session;
  EXPECT_FALSE(session.Ask("?WATCH;\n")[1]["enable"]);
  json watch = session.Ask("?WATCH={\"json\":true,\"raw\":1,\"scaled\":true,\"foo\":1};\n")[1];
  EXPECT_TRUE(watch["enable"]);  // a WATCH object enables unless it says otherwise
  EXPECT_TRUE(watch["json"]);
  EXPECT_EQ(watch["raw"], 1);
  EXPECT_TRUE(watch["scaled"]);
  EXPECT_FALSE(watch.contains("foo"));
  // gpsd passes over a value of the wrong type: json stays as it was.
  watch = session.Ask("?WATCH={\"nmea\":true,\"json\":1};\n")[1];
  EXPECT_TRUE(watch["json"]);
  EXPECT_TRUE(watch["nmea"]);
  EXPECT_TRUE(session.requests.Policy().WantsReports());
  EXPECT_TRUE(session.requests.Policy().WantsSentences());
  watch = session.Ask("?WATCH={\"enable\":false};\n")[1];
  EXPECT_FALSE(watch["enable"]);
  EXPECT_FALSE(session.requests.Policy().WantsReports());
  EXPECT_FALSE(session.requests.Policy().WantsSentences());
  // Our own device may be named; the answer then names it too.
  watch = session.Ask("?WATCH={\"device\":\"trailcast:walk.plt\"};\n")[1];
  EXPECT_EQ(watch["device"], "trailcast:walk.plt");
}

TEST(GpsdRequests, PollHasTheLatestFixOnlyForAWatcher) {
  Session session;
  session.tpv = R"({"class":"TPV","mode":3})";
  session.sky = R"({"class":"SKY","nSat":7})";
  json poll = session.Ask("?POLL;\n")[0];
  EXPECT_EQ(poll["active"], 0);
  EXPECT_TRUE(poll["tpv"].empty());
  session.Ask("?WATCH={\"enable\":true};\n");
  poll = session.Ask("?POLL;\n")[0];
  EXPECT_EQ(poll["active"], 1);
  EXPECT_EQ(poll["time"], "2026-03-12T10:00:01.000Z");
  EXPECT_EQ(poll["tpv"][0]["mode"], 3);
  EXPECT_EQ(poll["sky"][0]["nSat"], 7);
}

TEST(GpsdRequests, ErrorsQuoteWhatTheClientSentAsValidJson) {
  Session session;
  // Control characters, quotes and bytes that are no UTF-8 in the request.
  const std::vector<json> answers = session.Ask("?\"\x01\xff\\;\n");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["class"], "ERROR");
}

TEST(RequestLines, CutsALongLineWhereGpsdDoes) {
  struct Case {
    std::string name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
  };
  const std::string longest(kRequestLineKept, 'A');
  const Case cases[] = {
      {"lines in one chunk", {"?VERSION;\n?POLL;\n"}, {"?VERSION;\n", "?POLL;\n"}},
      {"a line over chunks", {"?VER", "SION;", "\n"}, {"?VERSION;\n"}},
      {"no newline yet", {"?VERSION;"}, {}},
      {"exactly the bound", {longest + "\n"}, {longest + "\n"}},
      {"over the bound, the rest passed over",
       {longest + "BBBB", std::string(1 << 20, 'B') + "\n?POLL;\n"},
       {longest + "\n", "?POLL;\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RequestLines reader;
    std::vector<std::string> lines;
    for (const std::string& chunk : c.chunks) {
      reader.Take(chunk, [&lines](std::string_view line) { lines.emplace_back(line); });
    }
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
