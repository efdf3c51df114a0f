/*
 * Feeds sentences to the map's state and reads the result back as its status lines. A sentence is
 * counted and shown as the last one even when it is ignored or damaged, but it moves the map only
 * in API mode and with a good checksum. The number of lines varies: four without a position, five
 * with one, six when the fix also has a UTC.
 */
#include "standin/MapState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kRmc[] = "$GPRMC,000000,A,4807.0380,N,1131.0000,E,12.3457,84.4,000000,,*11";
constexpr char kRmcBadChecksum[] =
    "$GPRMC,000000,A,3352.1280,S,12215.0000,W,0.0000,360.0,000000,,*2F";
constexpr char kGga[] = "$GPGGA,000000,4807.0380,N,1131.0000,E,1,0,0,-242.4,,,,,*6D";

// Compares wording only; the fault flag of each line is dropped here.
std::vector<std::string> Texts(const MapState& state) {
  std::vector<std::string> texts;
  for (const StatusLine& line : state.StatusLines()) texts.push_back(line.text);
  return texts;
}

TEST(MapState, OnlyTheApiFedMapFollowsSentences) {
  MapState map;
  map.Receive(kRmc);
  EXPECT_EQ(Texts(map), (std::vector<std::string>{
                            "API mode off",
                            "Position: none",
                            "Sentences: 1  Checksum errors: 0  Ignored (API mode off): 1  "
                            "Track points: 0",
                            std::string("Last: ") + kRmc,
                        }));

  // Switching on does not replay the ignored sentence or reset the counters: 1 + 2 makes 3. Only
  // the RMC adds a track point; the GGA just fills in the altitude.
  map.StartApi();
  map.Receive(kRmc);
  map.Receive(kGga);
  EXPECT_TRUE(map.ApiMode());
  EXPECT_EQ(Texts(map), (std::vector<std::string>{
                            "API mode on",
                            "Position: 48.117300 N  11.516667 E",
                            "Speed: 12.3457 kn  Course: 84.4 deg  Altitude: -242.4",
                            "Sentences: 3  Checksum errors: 0  Ignored (API mode off): 1  "
                            "Track points: 1",
                            std::string("Last: ") + kGga,
                        }));

  map.StopApi();
  EXPECT_FALSE(map.ApiMode());
  EXPECT_EQ(Texts(map).front(), "API mode off");
}

TEST(MapState, ShowsTheUtcOfTheLastFixThatCarriedIt) {
  MapState map;
  map.StartApi();
  map.Receive("$GPRMC,070809.05,A,4807.0380,N,1130.0000,E,0.0000,0.0,010105,,,A*5B");
  std::vector<std::string> texts = Texts(map);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[3], "UTC 2005-01-01 07:08:09.05");
  // A fix in the map's own form has no time to show.
  map.Receive(kRmc);
  // The UTC line goes away rather than keeping the time of the earlier fix.
  EXPECT_EQ(Texts(map).size(), 5u);
}

TEST(MapState, ABadChecksumIsCountedShownAndDropped) {
  MapState map;
  map.StartApi();
  map.Receive(kRmc);
  map.Receive(kRmcBadChecksum);
  std::vector<StatusLine> lines = map.StatusLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].text, "Position: 48.117300 N  11.516667 E");
  EXPECT_EQ(lines[3].text,
            "Sentences: 2  Checksum errors: 1  Ignored (API mode off): 0  Track points: 1");
  EXPECT_EQ(lines[4].text, std::string("Last: ") + kRmcBadChecksum + "  checksum error");
  EXPECT_TRUE(lines[4].fault);

  // The next good sentence clears the fault. It repeats the first position and still adds a second
  // track point.
  map.Receive(kRmc);
  EXPECT_FALSE(map.StatusLines()[4].fault);
  EXPECT_EQ(map.Track().Size(), 2u);
}

}  // namespace
