// A receiver's cycle as PointCycles builds it: its order and pause, the sky's numbers in GGA, GSA
// and GSV at the fix's place and UTC moment, the sentences of a lost fix, and a cycle too long to
// send.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nmea/PointCycle.h"
#include "nmea/StandardSentences.h"
#include "track/DayNumber.h"

namespace {

using Strings = std::vector<std::string>;

// Field n of a sentence (0: its address, without the "$").
std::string Field(const std::string& sentence, int n) {
  // n must not exceed the number of commas: past the last one, npos + 1 wraps to 0 and the text
  // comes from the sentence's start again.
  size_t at = 1;
  for (int i = 0; i < n; ++i) at = sentence.find(',', at) + 1;
  return sentence.substr(at, sentence.find_first_of(",*", at) - at);
}

// Local 2024-06-15 10:00:00 at +02:00: 08:00:00 UTC.
const double kTen = EncodeDate(2024, 6, 15) + EncodeTime(10, 0, 0, 0);
// Times are days with the time of day as a fraction, so date and time simply add up.
const double kEightUtc = EncodeDate(2024, 6, 15) + EncodeTime(8, 0, 0, 0);
constexpr double kSecond = 1.0 / 86400;

SourcePoint Point(double latitude, double longitude, double altitudeFeet, double time,
                  bool fixLost = false) {
  SourcePoint point;
  point.point = {latitude, longitude, altitudeFeet, time};
  point.fixLost = fixLost;
  return point;
}

class ReceiverCycleTest : public testing::Test {
 protected:
  CycleForms Forms(const ReceiverChoice& receiver, bool map = false) {
    CycleForms forms;
    forms.map = map;
    forms.standard = true;
    forms.zone = &zone_;
    forms.utcClock = &utcClock_;
    forms.tooLong = &tooLong;
    forms.uncarried = &uncarried;
    forms.receiver = receiver;
    return forms;
  }

  // Every point's cycle: "|" for the pause, "map ADDRESS" or the standard sentence itself.
  std::vector<Strings> Cycles(const std::vector<SourcePoint>& points, const CycleForms& forms) {
    // One object takes all points in turn, because a cycle can depend on earlier points, as the
    // last position does in a lost fix.
    PointCycles cycles(forms);
    std::vector<Strings> all;
    for (const SourcePoint& point : points) {
      EXPECT_TRUE(cycles.Take(point).sends);
      // Build belongs after Take of the same point. No source is passed, so there is no point to
      // look ahead to.
      const Cycle& cycle = cycles.Build();
      Strings texts;
      for (int i = 0; i < cycle.count; ++i) {
        // The mark goes in front of the sentence at beforePause. When that index equals the count,
        // the loop ends first and no mark is written.
        if (i == cycle.beforePause) texts.push_back("|");
        const SentenceTexts& s = *cycle.sentences[i].texts;
        // Exactly one of the two forms must hold a text.
        EXPECT_NE(s.map.empty(), s.standard.empty());
        // A map sentence is reduced to its address, as these tests look only at its place in the
        // order.
        const std::string& text = s.map.empty() ? s.standard : "map " + Field(s.map, 0);
        const SentenceKind kind = cycle.sentences[i].kind;
        const std::string address = Field(s.map.empty() ? s.standard : s.map, 0);
        // Judged by the ending, so that the talker, GP or GN, makes no difference.
        EXPECT_EQ(kind, address.ends_with("RMC")   ? SentenceKind::Rmc
                        : address.ends_with("GGA") ? SentenceKind::Gga
                                                   : SentenceKind::Other)
            << address;
        texts.push_back(text);
      }
      all.push_back(texts);
    }
    return all;
  }

  // The addresses of a cycle, "|" for the pause, a run of GSV sentences as one.
  static std::string Order(const Strings& cycle) {
    std::string order;
    for (const std::string& text : cycle) {
      const std::string name = text == "|" || text.starts_with("map") ? text : Field(text, 0);
      // Only neighbours are merged: a pause inside the run ends it, and GSV then shows on both
      // sides of the "|".
      if (name.ends_with("GSV") && order.ends_with("GSV...")) continue;
      order += (order.empty() ? "" : " ") + name + (name.ends_with("GSV") ? "..." : "");
    }
    return order;
  }

  int64_t tooLong = 0;
  UncarriedTimes uncarried;
  FixedUtcClock utcClock_{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  FixedOffsetZone zone_{2 * 3600};
};

// The list must hold known names only, since an unknown one yields no value to dereference.
ReceiverChoice Choice(const std::string& list, const std::string& talker = "GP") {
  ReceiverChoice choice;
  std::string bad;
  choice.sentences = *ReceiverSentencesListed(list, bad);
  choice.talker = talker;
  return choice;
}

TEST_F(ReceiverCycleTest, InTheReceiversOrderThePauseAfterItsFirstSentence) {
  const std::vector<SourcePoint> two = {Point(48.1, 11.5, 1000, kTen),
                                        Point(48.1001, 11.5, 1000, kTen + kSecond)};
  struct Case {
    ReceiverChoice receiver;
    bool map;
    const char* order;  // of the second point
  };
  // Listed as "RMC,GSV", GSV still goes first. It takes several sentences and the pause follows
  // the first of them, hence "GPGSV... | GPGSV... GPRMC".
  const Case cases[] = {
      {FullReceiverChoice(), false, "GPGGA | GPGSA GPGSV... GPRMC GPVTG GPGLL GPZDA"},
      {Choice("ZDA,GLL,VTG,RMC,GSV,GSA,GGA", "GN"), false,
       "GNGGA | GNGSA GNGSV... GNRMC GNVTG GNGLL GNZDA"},
      {Choice("RMC,GSV"), false, "GPGSV... | GPGSV... GPRMC"},
      {Choice("ZDA"), false, "GPZDA |"},
      {Choice("GGA,RMC"), true, "map GPRMC GPGGA | map GPGGA GPRMC"},
      {FullReceiverChoice(), true,
       "map GPRMC GPGGA | map GPGGA GPGSA GPGSV... GPRMC GPVTG GPGLL GPZDA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    const std::vector<Strings> cycles = Cycles(two, Forms(c.receiver, c.map));
    std::string order = Order(cycles[1]);
    // A cycle of one sentence has nothing behind the pause, so Cycles may leave no mark; it is
    // added here to let the expected text show the pause all the same.
    if (c.receiver.sentences.size() == 1 && !order.ends_with("|")) order += " |";
    EXPECT_EQ(order, c.order);
    for (const std::string& text : cycles[1]) {
      EXPECT_LE(text.size(), kMaxSentenceLength) << text;
    }
  }
}

// GGA, GSA and GSV tell the sky at the fix's place (the altitude in metres) and UTC moment, with
// the mask chosen.
TEST_F(ReceiverCycleTest, TheSkyOfTheFixsPlaceAndUtcMoment) {
  struct Case {
    double latitude, longitude, altitudeFeet, mask;
  };
  const Case cases[] = {
      {48.1, 11.5, 10000, 5}, {-33.9, -151.2, kMissingField, 5}, {60, 25, 0, 20}, {0, 0, 30000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude << " mask " << c.mask);
    ReceiverChoice receiver = FullReceiverChoice();
    receiver.maskDegrees = c.mask;
    const Strings cycle =
        Cycles({Point(c.latitude, c.longitude, c.altitudeFeet, kTen)}, Forms(receiver))[0];
    // A missing altitude counts as sea level; 10000 feet give 3048 metres.
    const double metres = c.altitudeFeet == kMissingField ? 0 : c.altitudeFeet * 0.3048;
    // Asked for at 08:00 UTC although the point is stamped 10:00 local time, so a cycle that
    // skipped the zone would be compared with another moment's sky.
    const Sky sky = SkyAt(c.latitude, c.longitude, metres, kEightUtc, c.mask);
    // Stops the test here if too few satellites are used for a full fix.
    ASSERT_GE(sky.usedCount, 4);

    const std::string& gga = cycle[0];
    EXPECT_EQ(std::stoi(Field(gga, 7)), sky.usedCount) << gga;
    // Half a hundredth allows for a text rounded to two decimals.
    EXPECT_NEAR(std::stod(Field(gga, 8)), sky.hdop, 0.005) << gga;
    // Index 1 is the pause mark, so GSA stands at 2 and the GSV sentences start at 3.
    const std::string& gsa = cycle[2];
    ASSERT_EQ(Field(gsa, 0), "GPGSA");
    int used = 0;
    for (int i = 0; i < sky.inViewCount; ++i) {
      if (sky.inView[i].used) {
        // The used satellites fill the fields from 3 on without gaps, in the order of inView.
        // Twelve places, 3 to 14, lie before the dilutions at 15 to 17.
        EXPECT_EQ(std::stoi(Field(gsa, 3 + used++)), sky.inView[i].prn);
      }
    }
    EXPECT_NEAR(std::stod(Field(gsa, 15)), sky.pdop, 0.005) << gsa;
    EXPECT_NEAR(std::stod(Field(gsa, 16)), sky.hdop, 0.005) << gsa;
    EXPECT_NEAR(std::stod(Field(gsa, 17)), sky.vdop, 0.005) << gsa;
    // The GSV sentences: every satellite in view, highest first, in whole degrees.
    int seen = 0;
    for (size_t s = 3; s < cycle.size() && Field(cycle[s], 0) == "GPGSV"; ++s) {
      EXPECT_EQ(std::stoi(Field(cycle[s], 3)), sky.inViewCount) << cycle[s];
      // Each sentence carries up to four satellites of four fields, starting at 4, 8, 12 and 16.
      // The count is tested before the field is read, because a short last sentence may have no
      // such field.
      for (int k = 0; k < 4 && seen < sky.inViewCount && !Field(cycle[s], 4 + 4 * k).empty();
           ++k, ++seen) {
        const SatelliteInView& satellite = sky.inView[seen];
        EXPECT_EQ(std::stoi(Field(cycle[s], 4 + 4 * k)), satellite.prn) << cycle[s];
        EXPECT_NEAR(std::stoi(Field(cycle[s], 5 + 4 * k)), satellite.elevation, 0.5) << cycle[s];
        const double azimuth = std::stoi(Field(cycle[s], 6 + 4 * k));
        // The difference is taken around the circle: 359.7 written as 0 is off by 0.3, not by
        // 359.7.
        EXPECT_NEAR(std::remainder(azimuth - satellite.azimuth, 360), 0, 0.5) << cycle[s];
        EXPECT_EQ(std::stoi(Field(cycle[s], 7 + 4 * k)), satellite.snr) << cycle[s];
      }
    }
    // Catches sentences that run out before every satellite was told.
    EXPECT_EQ(seen, sky.inViewCount);
  }
}

TEST_F(ReceiverCycleTest, ALostFixTellsTheLastPositionAndNoFix) {
  const std::vector<SourcePoint> points = {
      Point(48.5, 11.5, 1000, kTen, true),                // lost before any fix
      Point(48.1, 11.5, 1000, kTen + kSecond),            // a fix
      Point(48.2, 11.6, 2000, kTen + 2 * kSecond, true),  // lost: the last one's position
      Point(48.3, 11.7, 3000, kTen + 3 * kSecond, true),
      Point(48.1002, 11.5, 1000, kTen + 4 * kSecond)};  // found again
  const std::vector<Strings> cycles = Cycles(points, Forms(FullReceiverChoice()));
  // A name that is absent gives a readable text instead of a failure here, and the comparison then
  // shows it. For GSV the first sentence is returned.
  const auto sentence = [&](size_t point, const std::string& name) {
    for (const std::string& text : cycles[point]) {
      if (text != "|" && Field(text, 0) == name) return text;
    }
    return std::string("no " + name);
  };
  // Fields: GGA 2-5 position, 6 quality, 7 count, 8 HDOP, 9 altitude; RMC 2 status, 7 speed, 8
  // course, 5 longitude, 12 mode; GSA 2 mode, 3 the first PRN; GLL 6 status, 7 mode; VTG 9 mode.
  const auto state = [&](size_t point) {
    const std::string gga = sentence(point, "GPGGA"), rmc = sentence(point, "GPRMC");
    const std::string gsa = sentence(point, "GPGSA"), gll = sentence(point, "GPGLL");
    const std::string vtg = sentence(point, "GPVTG"), gsv = sentence(point, "GPGSV");
    return Field(gga, 2) + " " + Field(gga, 6) + " " + Field(gga, 7) + " " + Field(gga, 9) + " " +
           Field(rmc, 2) + Field(rmc, 12) + Field(rmc, 7) + " " + Field(rmc, 5) + " " +
           Field(gsa, 2) + " " + Field(gll, 1) + Field(gll, 6) + Field(gll, 7) + " " +
           Field(vtg, 9) + " snr " + Field(gsv, 7);
  };
  // Before any fix there is no position or altitude to repeat, so those fields are empty and the
  // point's own 48.5 does not show.
  EXPECT_EQ(state(0), " 0 00  VN  1 VN N snr ");
  // The satellite count is copied from the sentence, as it depends on the sky; the comparison
  // stops before the speed.
  const std::string fixed = "4806.0000 1 " + Field(sentence(1, "GPGGA"), 7) + " 304.8 AA";
  EXPECT_EQ(state(1).substr(0, fixed.size()), fixed);
  // 48.1 degrees and 1000 feet come from the fix at point 1, not the 48.2 and 2000 carried by the
  // lost point itself.
  EXPECT_EQ(state(2), "4806.0000 0 00 304.8 VN 01130.0000 1 4806.0000VN N snr ");
  EXPECT_EQ(state(3), state(2));
  EXPECT_EQ(Field(sentence(4, "GPGGA"), 6), "1");
  EXPECT_EQ(Field(sentence(4, "GPRMC"), 2), "A");
  // Mode 3 is a fix in three dimensions, 1 above is none.
  EXPECT_EQ(Field(sentence(4, "GPGSA"), 2), "3");
  // The time goes on through the outage.
  EXPECT_EQ(Field(sentence(0, "GPZDA"), 1), "080000.00");
  // Three seconds after 10:00:00 local time, less the two hours of the zone.
  EXPECT_EQ(Field(sentence(3, "GPZDA"), 1), "080003.00");
  EXPECT_EQ(Field(sentence(3, "GPRMC"), 1), "080003.00");
}

TEST_F(ReceiverCycleTest, ACycleWithASentenceTooLongIsLeftOutWholeAndCounted) {
  // Only the altitude of the middle point is out of range; place and time step are ordinary.
  const std::vector<SourcePoint> points = {Point(48.1, 11.5, 1000, kTen),
                                           Point(48.1, 11.5, 1e300, kTen + kSecond),
                                           Point(48.1, 11.5, 1000, kTen + 2 * kSecond)};
  PointCycles cycles(Forms(FullReceiverChoice()));
  std::vector<int> counts;
  for (const SourcePoint& point : points) {
    cycles.Take(point);
    counts.push_back(cycles.Build().count);
  }
  // Seven kinds of sentence, with GSV taking more than one.
  EXPECT_GT(counts[0], 7);
  EXPECT_EQ(counts[1], 0);
  // The point left out must not disturb the next cycle, which has its full number of sentences
  // again.
  EXPECT_EQ(counts[2], counts[0]);
  EXPECT_EQ(tooLong, 1);
}

TEST_F(ReceiverCycleTest, DatesAndTimesTheSentencesCannotCarryAreCounted) {
  const auto utc = [](double time) {
    SourcePoint point = Point(48.1, 11.5, 1000, time);
    point.utcTime = true;
    return point;
  };
  const double first2000 = EncodeDate(2000, 1, 1);
  const double last2099 = EncodeDate(2099, 12, 31) + EncodeTime(23, 59, 59, 0);
  struct Case {
    const char* what;
    std::string sentences;
    std::vector<double> times;
    int64_t outsideCentury, unwritable;
  };
  const Case cases[] = {
      {"2000 to 2099 are RMC's years", "GGA,RMC", {first2000, last2099}, 0, 0},
      {"1999 and 2100 are not", "GGA,RMC", {first2000 - kSecond, last2099 + kSecond}, 2, 0},
      {"ZDA writes the year in four digits", "GGA,ZDA", {first2000 - kSecond}, 0, 0},
      {"a moment beyond the year 9999 has no time", "GGA,RMC", {1e7, NAN}, 0, 2},
      {"sentences without a time carry none", "GSA,GSV", {1e7}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uncarried = {};
    // Each the first point of its track: no motion is reckoned from a moment beyond reckoning.
    for (double time : c.times) Cycles({utc(time)}, Forms(Choice(c.sentences)));
    EXPECT_EQ(uncarried.outsideCentury, c.outsideCentury);
    EXPECT_EQ(uncarried.unwritable, c.unwritable);
  }
}

}  // namespace
