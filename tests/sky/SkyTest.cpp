#include "sky/Sky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "sky/Dilution.h"
#include "track/DayNumber.h"

namespace {

struct Expected {
  int prn;
  double elevation, azimuth;
  int snr;
  bool used;
};

struct Case {
  const char* what;
  double latitude, longitude, metres;
  DayNumberTime utc;
  double mask;
  bool dopKnown;
  double pdop, hdop, vdop;
  std::vector<Expected> inView;
};

// The satellite of `sky` with this PRN, or null.
const SatelliteInView* Find(const Sky& sky, int prn) {
  for (int i = 0; i < sky.inViewCount; ++i)
    if (sky.inView[i].prn == prn) return &sky.inView[i];
  return nullptr;
}

double AngleBetween(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

constexpr double kEpoch = 36526.5;  // 2000-01-01 12:00 UTC

}  // namespace

// Places and moments computed by tests/sky/nominal_sky.py, which places the satellites its own
// way (rotation matrices, the angles never reduced): the set in view, each satellite's elevation,
// azimuth and signal, the used ones and the dilution of precision.
TEST(SkyAt, AgreesWithAnIndependentComputation) {
  const Case cases[] = {
#include "NominalSkyCases.inc"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Sky sky = SkyAt(c.latitude, c.longitude, c.metres, c.utc, c.mask);
    std::set<int> want, got;
    for (const Expected& e : c.inView) want.insert(e.prn);
    for (int i = 0; i < sky.inViewCount; ++i) got.insert(sky.inView[i].prn);
    ASSERT_EQ(got, want);
    for (const Expected& e : c.inView) {
      SCOPED_TRACE("PRN " + std::to_string(e.prn));
      const SatelliteInView& s = *Find(sky, e.prn);
      EXPECT_NEAR(s.elevation, e.elevation, 0.01);
      // Straight overhead every way is the same.
      if (e.elevation < 89.9) {
        EXPECT_LT(AngleBetween(s.azimuth, e.azimuth), 0.01) << s.azimuth;
      }
      EXPECT_GE(s.azimuth, 0);
      EXPECT_LT(s.azimuth, 360);
      EXPECT_EQ(s.snr, e.snr);
      EXPECT_EQ(s.used, e.used);
    }
    for (int i = 1; i < sky.inViewCount; ++i)
      EXPECT_GE(sky.inView[i - 1].elevation, sky.inView[i].elevation) << "highest first";
    EXPECT_EQ(sky.usedCount, std::min<int>(sky.inViewCount, kMaxUsedSatellites));
    ASSERT_EQ(sky.dopKnown, c.dopKnown);
    if (c.dopKnown) {
      EXPECT_NEAR(sky.pdop, c.pdop, 1e-3 * c.pdop);
      EXPECT_NEAR(sky.hdop, c.hdop, 1e-3 * c.hdop);
      EXPECT_NEAR(sky.vdop, c.vdop, 1e-3 * c.vdop);
    }
  }
}

// Worked by hand. At the epoch the inertial frame is the Earth's and plane 0's slot 0 (PRN 1)
// sits on its ascending node, the x axis: straight above 0 N 0 E. One orbit later (2 pi
// sqrt(a^3 / mu), 43,077 s) it is back on the node while the Earth has turned 7.29e-5 rad/s times
// that, 3.14123 rad: half a turn less 0.00037 rad. The satellite stands above the equator that
// much east of 180 E (at 179.98 W), 0.03 degrees off the zenith seen from 0 N 180 E (2.4 km
// along an orbit 20,182 km up), due east.
TEST(SkyAt, ThePlaneZeroSatelliteAtItsNode) {
  Sky sky = SkyAt(0, 0, 0, kEpoch);
  ASSERT_GT(sky.inViewCount, 0);
  EXPECT_EQ(sky.inView[0].prn, 1);
  EXPECT_NEAR(sky.inView[0].elevation, 90, 1e-6);
  EXPECT_EQ(sky.inView[0].snr, 50);

  const double period = 2 * std::numbers::pi * std::sqrt(std::pow(26559.7e3, 3) / 398600.4418e9);
  sky = SkyAt(0, 180, 0, kEpoch + period / 86400);
  ASSERT_GT(sky.inViewCount, 0);
  EXPECT_EQ(sky.inView[0].prn, 1);
  EXPECT_NEAR(sky.inView[0].elevation, 90 - 0.03, 0.005);
  EXPECT_NEAR(sky.inView[0].azimuth, 90, 0.01);
}

// From a fixed place over an hour the satellites move along: some rise, some set, and none
// jumps (a GPS satellite crosses the sky in hours, well under a degree a minute).
TEST(SkyAt, SatellitesRiseAndSetOverAnHour) {
  const DayNumberTime start = DayNumber(UtcDateTime{2024, 6, 15, 8, 0, 0, 0});
  const auto inView = [](const Sky& sky) {
    std::set<int> prns;
    for (int i = 0; i < sky.inViewCount; ++i) prns.insert(sky.inView[i].prn);
    return prns;
  };
  Sky previous = SkyAt(47.2692, 11.4041, 574, start);
  const std::set<int> first = inView(previous);
  std::set<int> risen, set;
  for (int minute = 1; minute <= 60; ++minute) {
    const Sky sky = SkyAt(47.2692, 11.4041, 574, start + minute / 1440.0);
    for (int i = 0; i < sky.inViewCount; ++i) {
      const SatelliteInView& s = sky.inView[i];
      if (const SatelliteInView* before = Find(previous, s.prn)) {
        EXPECT_LT(std::fabs(s.elevation - before->elevation), 1.0) << "PRN " << s.prn;
        EXPECT_GT(std::fabs(s.elevation - before->elevation), 0.01) << "PRN " << s.prn;
      } else {
        risen.insert(s.prn);
        EXPECT_LT(s.elevation, kDefaultMaskDegrees + 1) << "PRN " << s.prn << " rose too high";
      }
    }
    for (int i = 0; i < previous.inViewCount; ++i)
      if (!Find(sky, previous.inView[i].prn)) set.insert(previous.inView[i].prn);
    previous = sky;
  }
  EXPECT_FALSE(risen.empty());
  EXPECT_FALSE(set.empty());
  EXPECT_NE(inView(previous), first);
}

// The mask leaves out what is below it, and with a high one too few remain for a position.
TEST(SkyAt, TheMaskDecidesWhatIsInView) {
  const DayNumberTime utc = DayNumber(UtcDateTime{2024, 6, 15, 8, 0, 0, 0});
  const Sky all = SkyAt(47.2692, 11.4041, 574, utc, 0);
  for (double mask : {0.0, 5.0, 20.0, 45.0, 60.0}) {
    SCOPED_TRACE(mask);
    const Sky sky = SkyAt(47.2692, 11.4041, 574, utc, mask);
    int above = 0;
    for (int i = 0; i < all.inViewCount; ++i) above += all.inView[i].elevation >= mask;
    EXPECT_EQ(sky.inViewCount, above);
    for (int i = 0; i < sky.inViewCount; ++i) EXPECT_GE(sky.inView[i].elevation, mask);
    EXPECT_EQ(sky.dopKnown, sky.usedCount >= 4);
  }
  // A mask exactly at a satellite's elevation keeps it.
  const Sky at = SkyAt(47.2692, 11.4041, 574, utc, all.inView[2].elevation);
  EXPECT_EQ(at.inViewCount, 3);
}

// Without the angles, the same satellites, used flags and dilution to the last bit: at random
// places and moments, and with the mask exactly at a satellite's elevation or a hair either side
// of it, where only the elevation itself can decide.
TEST(SkyAt, WithoutAnglesTheSameSatellitesAndDilution) {
  uint64_t state = 12345;
  const auto next = [&state](double low, double high) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (int i = 0; i < 300; ++i) {
    const double latitude = next(-90, 90), longitude = next(-180, 180), metres = next(-100, 9000);
    const DayNumberTime utc = kEpoch + next(-3000, 30000);
    const Sky reference = SkyAt(latitude, longitude, metres, utc, 0);
    const double edge = reference.inView[i % reference.inViewCount].elevation;
    for (double mask :
         {next(0, 60), edge, std::nextafter(edge, 90.0), std::nextafter(edge, -90.0)}) {
      SCOPED_TRACE(std::to_string(i) + " mask " + std::to_string(mask));
      const Sky full = SkyAt(latitude, longitude, metres, utc, mask, SkyDetail::Angles);
      const Sky used = SkyAt(latitude, longitude, metres, utc, mask, SkyDetail::UsedOnly);
      ASSERT_EQ(used.inViewCount, full.inViewCount);
      EXPECT_EQ(used.usedCount, full.usedCount);
      for (int s = 0; s < full.inViewCount; ++s) {
        EXPECT_EQ(used.inView[s].prn, full.inView[s].prn);
        EXPECT_EQ(used.inView[s].used, full.inView[s].used);
      }
      EXPECT_EQ(used.dopKnown, full.dopKnown);
      EXPECT_EQ(used.pdop, full.pdop);
      EXPECT_EQ(used.hdop, full.hdop);
      EXPECT_EQ(used.vdop, full.vdop);
    }
  }
}

// With no mask at all every satellite is in view, the twelve highest used.
TEST(SkyAt, AtMostTwelveUsed) {
  const Sky sky = SkyAt(20, 30, 0, kEpoch + 1000.25, -90);
  ASSERT_EQ(sky.inViewCount, kConstellationSize);
  EXPECT_EQ(sky.usedCount, kMaxUsedSatellites);
  for (int i = 0; i < sky.inViewCount; ++i) EXPECT_EQ(sky.inView[i].used, i < kMaxUsedSatellites);
  EXPECT_TRUE(sky.dopKnown);
}

// Worked by hand: one satellite overhead and three on the horizon 120 degrees apart. G^T G is
// diag(1.5, 1.5) beside [[1, -1], [-1, 4]] for up and clock, whose inverse is [[4/3, 1/3],
// [1/3, 1/3]]: Q11 = Q22 = 2/3, Q33 = 4/3.
TEST(Dilution, FromTheUsedGeometry) {
  const double s = std::sqrt(3.0) / 2;
  const Vector3 lines[] = {{0, 0, 1}, {0, 1, 0}, {s, -0.5, 0}, {-s, -0.5, 0}};
  const Dilution dop = DilutionOf(lines, 4);
  ASSERT_TRUE(dop.known);
  EXPECT_NEAR(dop.hdop, std::sqrt(4.0 / 3), 1e-12);
  EXPECT_NEAR(dop.vdop, std::sqrt(4.0 / 3), 1e-12);
  EXPECT_NEAR(dop.pdop, std::sqrt(8.0 / 3), 1e-12);
}

TEST(Dilution, UnknownWithoutFourOrWithASingularGeometry) {
  const double c = std::cos(std::numbers::pi / 6), h = 0.5;
  // Four at one elevation: their height and the clock cannot be told apart.
  const Vector3 ring[] = {{0, c, h}, {c, 0, h}, {0, -c, h}, {-c, 0, h}};
  EXPECT_FALSE(DilutionOf(ring, 4).known);
  const Vector3 three[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  EXPECT_FALSE(DilutionOf(three, 3).known);
  EXPECT_FALSE(DilutionOf(three, 0).known);
  // The same satellite four times.
  const Vector3 same[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  EXPECT_FALSE(DilutionOf(same, 4).known);
}
