// The TPV and SKY objects of a fix: gpsd's modes, units and error scales, and the dilutions of a
// sky worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "gpsdserver/GpsdReports.h"

namespace {

using nlohmann::json;

ReceiverFix FixAt(double altitudeFeet, bool valid) {
  ReceiverFix fix;
  fix.utc = {true, 2026, 3, 12, 10, 0, 5, 50};
  fix.located = true;
  fix.latitude = -34.6039066;
  fix.longitude = -58.381724;
  fix.altitude = altitudeFeet;
  fix.speed = 10;  // knots
  fix.course = 201.5;
  fix.valid = valid;
  return fix;
}

// One satellite overhead and three on the horizon, 120 degrees apart: G'G is diag(1.5, 1.5) for
// east and north and [[1, -1], [-1, 4]] for up and time, so XDOP = YDOP = sqrt(2/3), VDOP =
// sqrt(4/3), TDOP = sqrt(1/3) and GDOP = sqrt(3).
Sky PlainSky() {
  Sky sky;
  const double angles[][2] = {{90, 0}, {0, 0}, {0, 120}, {0, 240}};
  for (int i = 0; i < 4; ++i) {
    sky.inView[i] = {i + 1, angles[i][0], angles[i][1], 30, true};
  }
  sky.inViewCount = 4;
  sky.usedCount = 4;
  sky.dopKnown = true;
  sky.hdop = 1.1547;
  sky.vdop = 1.1547;
  sky.pdop = 1.633;
  return sky;
}

TEST(GpsdReports, DilutionsOfASkyWorkedOutByHand) {
  const SkyDops dops = DopsOfSky(PlainSky());
  ASSERT_TRUE(dops.known);
  EXPECT_NEAR(dops.xdop, std::sqrt(2.0 / 3), 1e-9);
  EXPECT_NEAR(dops.ydop, std::sqrt(2.0 / 3), 1e-9);
  EXPECT_NEAR(dops.tdop, std::sqrt(1.0 / 3), 1e-9);
  EXPECT_NEAR(dops.gdop, std::sqrt(3.0), 1e-9);
  // HDOP, VDOP and PDOP as GSA sends them, two decimals.
  EXPECT_DOUBLE_EQ(dops.hdop, 1.15);
  EXPECT_DOUBLE_EQ(dops.pdop, 1.63);
  Sky flat = PlainSky();
  flat.inView[0].elevation = 0;  // all four on the horizon: no vertical geometry
  EXPECT_FALSE(DopsOfSky(flat).known);
}

TEST(GpsdReports, TpvOfEachKindOfFix) {
  const Sky sky = PlainSky();
  struct Case {
    std::string name;
    ReceiverFix fix;
    int mode;
    bool position, altitude;
  };
  const Case cases[] = {
      {"a 3D fix", FixAt(100, true), 3, true, true},
      {"no altitude: 2D", FixAt(kMissingField, true), 2, true, false},
      {"a lost fix", FixAt(100, false), 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json tpv = json::parse(TpvText("trailcast:x", c.fix, &sky, 0.5));
    EXPECT_EQ(tpv["class"], "TPV");
    EXPECT_EQ(tpv["device"], "trailcast:x");
    EXPECT_EQ(tpv["mode"], c.mode);
    EXPECT_EQ(tpv["time"], "2026-03-12T10:00:05.500Z");
    EXPECT_EQ(tpv["ept"], 0.005);
    EXPECT_FALSE(tpv.contains("status"));  // gpsd leaves a plain fix's status out
    EXPECT_EQ(tpv.contains("lat"), c.position);
    EXPECT_EQ(tpv.contains("speed"), c.position);
    EXPECT_EQ(tpv.contains("altMSL"), c.altitude);
    EXPECT_EQ(tpv.contains("epv"), c.altitude);
    if (!c.position) continue;
    EXPECT_NEAR(tpv["lat"].get<double>(), -34.6039066, 1e-9);
    EXPECT_NEAR(tpv["lon"].get<double>(), -58.381724, 1e-9);
    EXPECT_NEAR(tpv["speed"].get<double>(), 5.144, 1e-3);  // 10 kn in m/s
    EXPECT_NEAR(tpv["track"].get<double>(), 201.5, 1e-9);
    EXPECT_NEAR(tpv["eph"].get<double>(), 1.15 * 19, 1e-3);
    EXPECT_NEAR(tpv["epx"].get<double>(), std::sqrt(2.0 / 3) * 15, 1e-3);
    if (c.altitude) {
      EXPECT_NEAR(tpv["altMSL"].get<double>(), 30.48, 1e-4);
      EXPECT_NEAR(tpv["epv"].get<double>(), 1.15 * 23, 1e-3);
      EXPECT_EQ(tpv["climb"], 0.5);
    }
  }
}

TEST(GpsdReports, SkyTellsEverySatelliteAndNoneUsedWithoutAFix) {
  const Sky sky = PlainSky();
  json report = json::parse(SkyText("trailcast:x", FixAt(100, true), sky));
  EXPECT_EQ(report["nSat"], 4);
  EXPECT_EQ(report["uSat"], 4);
  EXPECT_EQ(report["hdop"], 1.15);
  ASSERT_EQ(report["satellites"].size(), 4u);
  EXPECT_EQ(report["satellites"][2]["PRN"], 3);
  EXPECT_EQ(report["satellites"][2]["az"], 120.0);
  EXPECT_EQ(report["satellites"][2]["ss"], 30.0);
  EXPECT_TRUE(report["satellites"][2]["used"]);
  report = json::parse(SkyText("trailcast:x", FixAt(100, false), sky));
  EXPECT_EQ(report["nSat"], 4);
  EXPECT_EQ(report["uSat"], 0);
  EXPECT_FALSE(report.contains("hdop"));
  EXPECT_FALSE(report["satellites"][0]["used"]);
}

}  // namespace
