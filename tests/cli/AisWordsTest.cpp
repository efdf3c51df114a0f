#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Options.h"
#include "platform/Exceptions.h"

namespace {

// The vessels the command line names, one "file:mmsi:name:class:type[:track][:speed]" each, then
// own ship's MMSI and the time's choice; or the message.
std::string Vessels(std::vector<std::string> arguments) {
  std::vector<std::string> texts{"trailcast-cli"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  texts.push_back("own.plt");
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  try {
    const CliOptions o = ParseOptions(static_cast<int>(argv.size()), argv.data());
    std::string line;
    for (const TargetChoice& t : o.traffic.targets) {
      line += t.file + ":" + std::to_string(t.mmsi) + ":" + t.name + ":" +
              (t.aisClass == AisClass::A ? "A" : "B") + ":" + std::to_string(t.shipType);
      if (t.track) line += ":track" + std::to_string(t.track);
      if (t.groundSpeedKnots) line += ":" + std::to_string(*t.groundSpeedKnots) + "kn";
      line += " ";
    }
    if (o.traffic.ownMmsi) line += "own=" + std::to_string(*o.traffic.ownMmsi) + " ";
    line += o.traffic.time == AisTime::Start ? "start" : "recorded";
    return line;
  } catch (const Exception& e) {
    return e.Message().substr(0, e.Message().find('\n'));
  }
}

TEST(AisWords, EachVesselTakesTheOptionsAfterItsFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {{}, "start"},
      {{"--ais", "C:\\Tracks\\ferry.gpx"}, "C:\\Tracks\\ferry.gpx:200000001:FERRY:A:90 start"},
      {{"--ais", "a.gpx", "--ais-name", "Blue Heron", "--ais-class", "B", "--ais", "/x/b.kml",
        "--ais-mmsi", "211000002", "--ais-type", "70", "--ais-track", "2", "--ais-time", "recorded",
        "--ais-own", "211000001"},
       "a.gpx:200000001:BLUE HERON:B:90 /x/b.kml:211000002:B:A:70:track2 own=211000001 "
       "recorded"},
      // Named MMSIs are kept; the others take the free ones of the range in turn.
      {{"--ais", "a.csv", "--ais", "b.csv", "--ais-mmsi", "200000001", "--ais", "c.csv",
        "--ais-speed", "12.5"},
       "a.csv:200000002:A:A:90 b.csv:200000001:B:A:90 c.csv:200000003:C:A:90:12.500000kn start"},
      {{"--ais", "route with a very long file name.gpx"},
       "route with a very long file name.gpx:200000001:ROUTE WITH A VERY LO:A:90 start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(Vessels(c.arguments), c.expected);
  }
}

TEST(AisWords, RefusesWhatATransponderCannotSay) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {{"--ais-mmsi", "211000001", "--ais", "a.gpx"},
       "--ais-mmsi 211000001: says what one vessel is; name it after that vessel's --ais FILE"},
      {{"--ais", "a.gpx", "--ais-mmsi", "21100001"},
       "--ais-mmsi 21100001: an MMSI is 9 digits (for --ais a.gpx)"},
      {{"--ais", "a.gpx", "--ais-mmsi", "2110000012"},
       "--ais-mmsi 2110000012: an MMSI is 9 digits (for --ais a.gpx)"},
      {{"--ais", "a.gpx", "--ais-mmsi", "211000001", "--ais", "b.gpx", "--ais-mmsi", "211000001"},
       "--ais-mmsi 211000001: given to two vessels (for --ais b.gpx)"},
      {{"--ais", "a.gpx", "--ais-mmsi", "211000001", "--ais-own", "211000001"},
       "--ais-own 211000001: --ais a.gpx has the same MMSI"},
      {{"--ais", "a.gpx", "--ais-own", "12"}, "--ais-own 12: an MMSI is 9 digits"},
      {{"--ais", "a.gpx", "--ais-name", "THE NAME OF A VERY LONG SHIP"},
       "--ais-name \"THE NAME OF A VERY LONG SHIP\": AIS carries 20 characters; it would be sent "
       "as \"THE NAME OF A VERY L\" (for --ais a.gpx)"},
      {{"--ais", "a.gpx", "--ais-name", "Ålesund"},
       "--ais-name \"Ålesund\": AIS carries letters, digits, space and "
       "!\"#$%&'()*+,-./:;<=>?@[\\]^_ only; it would be sent as \"?LESUND\" (for --ais a.gpx)"},
      {{"--ais", "a.gpx", "--ais-class", "C"},
       "--ais-class C: a class is A or B (for --ais a.gpx)"},
      {{"--ais", "a.gpx", "--ais-type", "100"},
       "--ais-type 100: a ship type from 0 to 99 (90: other) (for --ais a.gpx)"},
      {{"--ais", "a.gpx", "--ais-speed", "0"},
       "--ais-speed 0: a speed in knots above 0 (for --ais a.gpx)"},
      {{"--ais", "a.gpx", "--ais-dropout", "1.5"},
       "--ais-dropout 1.5: a share from 0 to 1 (for --ais a.gpx)"},
      {{"--ais-time", "now"}, "--ais-time wants start or recorded, not \"now\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(Vessels(c.arguments), c.expected);
  }
}

}  // namespace
