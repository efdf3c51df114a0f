// The fix a page is sent says what the sentences sent beside it say: for every choice of a
// receiver's sentences, over a track that crosses the hemispheres, loses its fix and has stamps
// with hundredths, the fix event made from the receiver's fix is the one a reader of those
// sentences would make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/PointCycle.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "tests/web/SentenceFix.h"
#include "track/DayNumber.h"
#include "web/EventTexts.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

std::vector<SourcePoint> Track() {
  std::vector<SourcePoint> points;
  const double start = EncodeDate(2024, 6, 15) + EncodeTime(23, 59, 58, 250);
  for (int i = 0; i < 40; ++i) {
    SourcePoint point;
    // South-west to north-east across both zero lines, at odd speeds.
    point.point = {-0.0021 + i * 0.000137, -0.0031 + i * 0.000211,
                   i % 7 == 0 ? kMissingField : 1234.5 + i, start + i * 0.37 * kSecond};
    point.fixLost = i >= 10 && i < 14;
    points.push_back(point);
  }
  // Far north, where few satellites stand high, and a year outside the RMC's century.
  SourcePoint north;
  north.point = {89.99995, 179.99997, 30000, EncodeDate(2150, 1, 1) + EncodeTime(0, 0, 0, 0)};
  points.push_back(north);
  return points;
}

ReceiverChoice Choice(const std::string& list, const std::string& talker = "GP") {
  ReceiverChoice choice;
  std::string bad;
  choice.sentences = *ReceiverSentencesListed(list, bad);
  choice.talker = talker;
  return choice;
}

TEST(PageFix, SaysWhatItsSentencesSay) {
  const FixedOffsetZone zone(3600);
  FixedUtcClock utcClock{UtcDateTime{2026, 12, 14, 12, 0, 0, 0}};
  const ReceiverChoice choices[] = {
      Choice("GGA,RMC"), FullReceiverChoice(), Choice("GGA"),           Choice("RMC,GSV"),
      Choice("GSA,GSV"), Choice("VTG,ZDA"),    Choice("GLL,GSA", "GN"), Choice("GGA,VTG,GSV,GSA"),
  };
  for (const ReceiverChoice& receiver : choices) {
    CycleForms forms;
    forms.map = false;
    forms.standard = true;
    forms.zone = &zone;
    forms.utcClock = &utcClock;
    forms.receiver = receiver;
    PointCycles cycles(forms);
    int n = 0;
    for (const SourcePoint& point : Track()) {
      cycles.Take(point);
      const Cycle& cycle = cycles.Build();
      std::vector<std::string> sentences;
      for (int i = 0; i < cycle.count; ++i) sentences.push_back(cycle.sentences[i].texts->standard);
      SCOPED_TRACE(sentences.front());
      ASSERT_NE(cycle.fix, nullptr);
      ++n;
      EXPECT_EQ(FixEventText(n, 41, "1x", PageFixOf(*cycle.fix, receiver), sentences),
                FixEventText(n, 41, "1x", ReadFix(sentences), sentences));
    }
  }
}

}  // namespace
