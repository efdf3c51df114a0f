// A point's cycle in both sentence forms: the order of each form's cycle, the first point, the
// points the standard form cannot carry, and the time shift of a later pass.
#include "nmea/PointCycle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nmea/StandardSentences.h"
#include "trackfile/TrackPointLine.h"

namespace {

using Strings = std::vector<std::string>;

// Every cycle as text: "point" (or "point, sends nothing"), "map <sentence>", "standard
// <sentence>", "pause". A sentence with texts in both forms, or in none, is a fault.
class Recorder {
 public:
  void Point(bool sends) { events.push_back(sends ? "point" : "point, sends nothing"); }
  void Send(const SentenceTexts& s, SentenceKind kind) {
    EXPECT_NE(s.map.empty(), s.standard.empty()) << s.map << s.standard;
    const std::string& text = s.map.empty() ? s.standard : s.map;
    EXPECT_EQ(text.substr(0, 6), kind == SentenceKind::Rmc ? "$GPRMC" : "$GPGGA");
    events.push_back((s.map.empty() ? "standard " : "map ") + text.substr(1, 5));
    sentences.push_back(text);
  }
  void Pause() { events.push_back("pause"); }

  Strings events, sentences;
};

// Track lines as a source of points.
class Lines : public PointSource {
 public:
  Lines(Strings lines, LocalClock& clock) : lines_(std::move(lines)), clock_(clock) {}
  bool AtEnd() override { return next_ >= lines_.size(); }
  SourceRead Next(SourcePoint& point) override {
    return ReadTrackPoint(lines_[next_++], clock_, point) ? SourceRead::Point : SourceRead::NoPoint;
  }
  std::optional<TrackPoint> PointAhead() override {
    SourcePoint point;
    if (AtEnd() || !ReadTrackPoint(lines_[next_], clock_, point)) return std::nullopt;
    return point.point;
  }

 private:
  Strings lines_;
  LocalClock& clock_;
  size_t next_ = 0;
};

// Field n of a sentence (0: its name).
std::string Field(const std::string& sentence, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = sentence.find(',', at) + 1;
  return sentence.substr(at, sentence.find_first_of(",*", at) - at);
}

class PointCycleTest : public testing::Test {
 protected:
  CycleForms Forms(bool map, bool standard) {
    CycleForms forms;
    forms.map = map;
    forms.standard = standard;
    forms.zone = &utc_;
    forms.utcClock = &utcClock_;
    forms.tooLong = &tooLong;
    return forms;
  }
  // The cycle of every line's point, each with the lines after it to look ahead into.
  Recorder CycleAll(const Strings& lines, CycleForms forms, double shift = 0) {
    PointCycles cycles(forms);
    cycles.SetTimeShift(shift);
    Recorder recorder;
    Lines source(lines, clock_);
    SourcePoint point;
    while (!source.AtEnd()) {
      if (source.Next(point) != SourceRead::Point) continue;
      recorder.Point(cycles.Take(point).sends);
      const Cycle& cycle = cycles.Build(&source);
      for (int i = 0; i < cycle.count; ++i) {
        if (i == cycle.beforePause) recorder.Pause();
        recorder.Send(*cycle.sentences[i].texts, cycle.sentences[i].kind);
      }
    }
    return recorder;
  }

  int64_t tooLong = 0;
  FixedLocalClock clock_{LocalDateTime{2026, 12, 14, 12, 0, 0, 0}};
  FixedUtcClock utcClock_{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  FixedOffsetZone utc_{0};
};

const Strings kTrack = {"48.1,8.54,0,1000,46000.5,,", "48.2,8.6,0,1000,46000.51,,",
                        "48.3,8.7,0,1000,46000.52,,"};

TEST_F(PointCycleTest, EachFormHasItsOwnCycleAndOnlyTheStandardOneSendsTheFirstPoint) {
  struct Case {
    bool map, standard;
    Strings events;  // of the first two points
  };
  const Case cases[] = {
      {true, false, {"point, sends nothing", "point", "map GPRMC", "pause", "map GPGGA"}},
      {false,
       true,
       {"point", "standard GPGGA", "pause", "standard GPRMC", "point", "standard GPGGA", "pause",
        "standard GPRMC"}},
      {true,
       true,
       {"point", "standard GPGGA", "pause", "standard GPRMC", "point", "map GPRMC",
        "standard GPGGA", "pause", "map GPGGA", "standard GPRMC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.events));
    const Recorder r = CycleAll({kTrack[0], kTrack[1]}, Forms(c.map, c.standard));
    EXPECT_EQ(r.events, c.events);
  }
}

TEST_F(PointCycleTest, TheFirstPointCarriesTheMotionOfItsFirstLeg) {
  const Recorder r = CycleAll(kTrack, Forms(true, true));
  // The first point's standard GPRMC, then the second point's GPRMC in the map's form: both
  // tell the first leg's speed and course.
  ASSERT_EQ(r.sentences.size(), 10u);
  const std::string& first = r.sentences[1];
  const std::string& secondMap = r.sentences[2];
  EXPECT_EQ(Field(first, 1), "120000.00") << first;
  EXPECT_EQ(Field(first, 3) + Field(first, 5), "4806.000000832.4000") << first;
  EXPECT_EQ(Field(first, 7), Field(secondMap, 7)) << first << "\n" << secondMap;
  EXPECT_EQ(Field(first, 8), Field(secondMap, 8)) << first << "\n" << secondMap;
  EXPECT_NE(Field(first, 7), "0.0000");

  // A track of one point: a fix standing still.
  const Recorder alone = CycleAll({kTrack[0]}, Forms(false, true));
  ASSERT_EQ(alone.sentences.size(), 2u);
  EXPECT_EQ(Field(alone.sentences[1], 7) + " " + Field(alone.sentences[1], 8), "0.0000 0.0");
}

TEST_F(PointCycleTest, APointTheStandardFormCannotCarryIsLeftOutOfItAndCounted) {
  struct Case {
    std::string line;
    bool map, standard;
    Strings events;
  };
  const std::string wildAltitude = "48.2,8.6,0,1e300,46000.51,,";
  const std::string wildLatitude = "1e19,8.6,0,1000,46000.51,,";
  const Case cases[] = {
      {wildAltitude, false, true, {"point"}},
      {wildLatitude, false, true, {"point"}},
      {wildAltitude, true, true, {"point", "map GPRMC", "pause", "map GPGGA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tooLong = 0;
    Recorder r = CycleAll({kTrack[0], c.line}, Forms(c.map, c.standard));
    r.events.erase(r.events.begin(), r.events.begin() + 4);  // the first point's
    EXPECT_EQ(r.events, c.events);
    EXPECT_EQ(tooLong, 1);
  }
  // The moving map's form has no such limit, and sends what it always sent.
  tooLong = 0;
  const Recorder map = CycleAll({kTrack[0], wildAltitude}, Forms(true, false));
  EXPECT_EQ(Field(map.sentences[1], 9), "3.04800000000000039E299");
  EXPECT_EQ(tooLong, 0);
  // Wide but within the limit: sent.
  const Recorder wide = CycleAll({"-89.9,-179.9,0,3e14,46000.5,,", "-89.9,179.9,0,3e14,46000.5,,"},
                                 Forms(false, true));
  ASSERT_EQ(wide.sentences.size(), 4u);
  for (const std::string& s : wide.sentences) EXPECT_LE(s.size(), kMaxSentenceLength);
}

TEST_F(PointCycleTest, ALaterPassMovesTheTimeAndNotTheMotion) {
  // Millisecond steps: moved stamps would round into other differences and other speeds.
  const Strings track = {"48.100,11.5,0,1000,46000.500000000000,,",
                         "48.101,11.5,0,1000,46000.500000011576,,",
                         "48.102,11.5,0,1000,46000.500000023145,,"};
  // The shift a loop gives them: their span and a mean step.
  const double span = 46000.500000023145 - 46000.5;
  const double shift = span + span / 2;
  const Recorder first = CycleAll(track, Forms(true, true));
  const Recorder later = CycleAll(track, Forms(true, true), shift);
  ASSERT_EQ(first.sentences.size(), later.sentences.size());
  for (size_t i = 0; i < first.sentences.size(); ++i) {
    SCOPED_TRACE(first.sentences[i]);
    const std::string& a = first.sentences[i];
    const std::string& b = later.sentences[i];
    if (Field(a, 0) != "GPRMC") continue;
    for (int field : {3, 5, 7, 8}) EXPECT_EQ(Field(a, field), Field(b, field)) << b;
    if (a.find(",000000,") == std::string::npos) {
      EXPECT_NE(Field(a, 1), Field(b, 1)) << b;
    }
  }
}

}  // namespace
