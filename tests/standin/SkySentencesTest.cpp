// The sky the stand-in map reads from a receiver's GSV and GSA sentences, and shows.
#include "standin/SkySentences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "standin/MapState.h"

namespace {

// The first two sentences form one series: four satellites in message 1 of 2, the fifth in message
// 2.
constexpr char kGsv1[] = "$GPGSV,2,1,05,01,45,090,43,02,10,180,25,03,80,270,50,04,05,000,23*77";
constexpr char kGsv2[] = "$GPGSV,2,2,05,05,30,045,35*4D";
// Satellite 4 is missing from the used list though the series above has it in view, which lets the
// tests tell seen from used. The talker is GN here and GP above.
constexpr char kGsa[] = "$GNGSA,A,3,01,02,03,05,,,,,,,,,2.1,1.2,1.7,1*32";
constexpr char kGsaNoFix[] = "$GPGSA,A,1,,,,,,,,,,,,,,,*1E";
constexpr char kRmc[] = "$GPRMC,000000,A,4807.0380,N,1131.0000,E,12.3457,84.4,000000,,*11";

std::vector<int> Prns(const SkyView& sky) {
  std::vector<int> prns;
  for (const SatelliteSeen& s : sky.InView()) prns.push_back(s.prn);
  return prns;
}

TEST(SkySentences, ReadsGsvAndGsaOfAnyTalker) {
  const auto part = ReadGsv(kGsv1);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->total, 2);
  EXPECT_EQ(part->number, 1);
  EXPECT_EQ(part->inView, 5);
  ASSERT_EQ(part->satellites.size(), 4u);
  // Index 2 is the third group of the sentence, 03,80,270,50: number, elevation, azimuth, signal
  // strength.
  EXPECT_EQ(part->satellites[2].prn, 3);
  EXPECT_EQ(part->satellites[2].elevation, 80);
  EXPECT_EQ(part->satellites[2].azimuth, 270);
  EXPECT_EQ(part->satellites[2].snr, 50);

  const auto report = ReadGsa(kGsa);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->mode, 3);
  EXPECT_EQ(report->used, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(report->hdop, "1.2");
  // Empty satellite fields are skipped, not read as satellite 0.
  EXPECT_EQ(ReadGsa(kGsaNoFix)->used.size(), 0u);

  // Each reader answers nothing for a sentence of another kind, so a caller can offer the same
  // sentence to both.
  EXPECT_FALSE(ReadGsv(kRmc));
  EXPECT_FALSE(ReadGsa(kGsv1));
  EXPECT_FALSE(ReadGsv("$GPGSV,2,3,05*00"));  // message 3 of 2
}

TEST(SkySentences, ASeriesCountsOnlyWhenWholeAndInOrder) {
  SkyView sky;
  sky.Take(*ReadGsv(kGsv1));
  EXPECT_TRUE(Prns(sky).empty());  // not complete yet
  sky.Take(*ReadGsv(kGsv2));
  EXPECT_EQ(Prns(sky), (std::vector<int>{1, 2, 3, 4, 5}));
  // A series whose first message is lost leaves the last complete sky as it was.
  sky.Take(GsvPart{2, 2, 1, {{7, 20, 20, 30}}});
  EXPECT_EQ(Prns(sky), (std::vector<int>{1, 2, 3, 4, 5}));
  // A series of one message is complete at once, and it replaces the whole list: satellites 1 to 5
  // are gone, not merged with 9.
  sky.Take(GsvPart{1, 1, 1, {{9, 20, 20, 30}}});
  EXPECT_EQ(Prns(sky), (std::vector<int>{9}));
}

TEST(SkySentences, TheMapShowsTheSkyItReceivesOnlyWhenItReceivesOne) {
  MapState map;
  map.StartApi();
  map.Receive(kRmc);
  // A position sentence alone must not bring up a sky line, not even an empty one.
  for (const StatusLine& line : map.StatusLines()) EXPECT_NE(line.text.substr(0, 4), "Sky:");
  map.Receive(kGsv1);
  map.Receive(kGsv2);
  map.Receive(kGsa);
  std::vector<std::string> texts;
  for (const StatusLine& line : map.StatusLines()) texts.push_back(line.text);
  // The 5 comes from the GSV series; the 4 and the three DOP values come from the GSA sentence.
  EXPECT_NE(
      std::find(texts.begin(), texts.end(), "Sky: 5 in view, 4 used  PDOP 2.1  HDOP 1.2  VDOP 1.7"),
      texts.end());
  EXPECT_TRUE(map.Sky().Used(5));
  EXPECT_FALSE(map.Sky().Used(4));
  // A GSA without a fix resets the used count and the DOP values to dashes, but the satellites in
  // view stay, since only GSV sentences change them.
  map.Receive(kGsaNoFix);
  texts.clear();
  for (const StatusLine& line : map.StatusLines()) texts.push_back(line.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Sky: 5 in view, 0 used  PDOP -  HDOP -  VDOP -  no fix"),
            texts.end());
}

}  // namespace
