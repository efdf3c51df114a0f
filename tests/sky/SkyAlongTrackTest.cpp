#include "sky/SkyAlongTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>

#include "nmea/ReceiverFix.h"
#include "nmea/ReceiverSentences.h"
#include "nmea/StandardSentences.h"

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kMetresPerDegree = 111195;
constexpr DayNumberTime kYear2000 = 36526;
constexpr double kSecondsPerDay = 86400;

// Every field of the sky a receiver's sentences print, as they print it: GGA's satellites used
// and HDOP, GSA's PRNs and dilutions, each GSV (with and without a fix: the signals only with).
std::string Printed(const Sky& sky) {
  ReceiverFix fix;
  fix.sky = &sky;
  std::string all, sentence;
  for (const bool valid : {true, false}) {
    fix.valid = valid;
    WriteStandardGgaSentence(sentence, fix);
    all += sentence;
    WriteGsaSentence(sentence, fix);
    all += sentence;
    for (int n = 1; n <= GsvSentenceCount(fix); ++n) {
      WriteGsvSentence(sentence, fix, n);
      all += sentence;
    }
  }
  return all;
}

// How a track's fixes follow each other.
enum class Steps { Second, FifthOfSecond, Irregular, StandingStill, DayJump };

struct Track {
  const char* what;
  Steps steps;
  int count;  // tracks of this kind, each from a random start
  // Where they start: random everywhere, or at the poles, or just west of the antimeridian
  // heading east.
  enum { Anywhere, Pole, Antimeridian } start = Anywhere;
};

// The fixes along one track, as the moments and places a replay hands the sky.
struct Fix {
  double latitude, longitude, metres;
  DayNumberTime utc;
};

class TrackWalk {
 public:
  TrackWalk(const Track& track, std::mt19937_64& random) : track_(track), random_(random) {
    std::uniform_real_distribution<double> unit(0, 1);
    fix_.latitude = 180 * unit(random_) - 90;
    fix_.longitude = 360 * unit(random_) - 180;
    heading_ = 2 * std::numbers::pi * unit(random_);
    if (track.start == Track::Pole) fix_.latitude = unit(random_) < 0.5 ? 90 : -90;
    if (track.start == Track::Antimeridian) {
      fix_.longitude = 179.99;
      heading_ = std::numbers::pi / 2;
    }
    fix_.metres = -100 + 9000 * unit(random_);
    speed_ = track.steps == Steps::StandingStill ? 0 : 300 * unit(random_);  // m/s
    // Any moment of this century's first six decades, to the hundredth of a second.
    const double hundredths = std::floor(unit(random_) * 60 * 365.25 * kSecondsPerDay * 100);
    fix_.utc = kYear2000 + hundredths / (kSecondsPerDay * 100);
  }

  const Fix& Next(int index) {
    std::uniform_real_distribution<double> unit(0, 1);
    double seconds = 1;
    if (track_.steps == Steps::FifthOfSecond) seconds = 0.2;
    if (track_.steps == Steps::Irregular) seconds = std::round(unit(random_) * 2000) / 100;
    if (track_.steps == Steps::DayJump && index % 400 == 399) seconds = kSecondsPerDay;
    fix_.utc += seconds / kSecondsPerDay;
    const double metres = speed_ * seconds;
    fix_.latitude += metres * std::cos(heading_) / kMetresPerDegree;
    // Over a pole: on down the other side.
    if (fix_.latitude > 90) fix_.latitude = 180 - fix_.latitude, fix_.longitude += 180;
    if (fix_.latitude < -90) fix_.latitude = -180 - fix_.latitude, fix_.longitude += 180;
    const double across = std::max(std::cos(fix_.latitude / kDegreesPerRadian), 1e-3);
    fix_.longitude += metres * std::sin(heading_) / (kMetresPerDegree * across);
    if (fix_.longitude > 180) fix_.longitude -= 360;
    if (fix_.longitude < -180) fix_.longitude += 360;
    fix_.metres += speed_ > 0 ? 2 * unit(random_) - 1 : 0;
    heading_ += 0.02 * (unit(random_) - 0.5);
    return fix_;
  }

 private:
  const Track& track_;
  std::mt19937_64& random_;
  Fix fix_{};
  double heading_ = 0, speed_ = 0;
};

// The worst differences the fast way left in the unrounded values (of fixes it gave itself), in
// units of the bounds it reckons from the one it assumes for a line of sight.
struct Worst {
  double elevation = 0, azimuth = 0, dop = 0;
  void Take(const Sky& fast, const Sky& exact, bool angles) {
    const double lineUnits = 2 * SkyAlongTrack::kLineError * kDegreesPerRadian;
    for (int i = 0; angles && i < fast.inViewCount; ++i) {
      const SatelliteInView &f = fast.inView[i], &e = exact.inView[i];
      elevation = std::max(elevation, std::fabs(f.elevation - e.elevation) / lineUnits);
      const double horizontal = std::cos(e.elevation / kDegreesPerRadian);
      const double turn = std::fabs(std::remainder(f.azimuth - e.azimuth, 360.0));
      azimuth = std::max(azimuth, turn * horizontal / lineUnits);
    }
    if (!fast.dopKnown || !exact.dopKnown) return;
    // What a line of sight's error moves the dilutions by (SkyAlongTrack's reckoning): Q = S^-1 by
    // |Q|^2 times S's, each entry of S by 4 times the satellites used times the lines'.
    const double q = exact.pdop * exact.pdop;
    const double qError = 1.02 * q * q * 3 * 4 * exact.usedCount * SkyAlongTrack::kLineError;
    const struct {
      double fast, exact, bound;
    } dops[] = {{fast.hdop, exact.hdop, qError / (exact.hdop * exact.hdop)},
                {fast.vdop, exact.vdop, 0.5 * qError / (exact.vdop * exact.vdop)},
                {fast.pdop, exact.pdop, 1.5 * qError / q}};
    for (const auto& d : dops) dop = std::max(dop, std::fabs(d.fast - d.exact) / d.exact / d.bound);
  }
};

}  // namespace

// The proof of the fast way: along many tracks, every field the sentences print is SkyAt's.
TEST(SkyAlongTrack, PrintsWhatSkyAtPrintsAlongEveryKindOfTrack) {
  const Track tracks[] = {
      {"a fix a second", Steps::Second, 60},
      {"five fixes a second", Steps::FifthOfSecond, 40},
      {"irregular steps with hundredths", Steps::Irregular, 60},
      {"standing still", Steps::StandingStill, 30},
      {"a jump of a day now and then", Steps::DayJump, 30},
      {"at and over the poles", Steps::Second, 40, Track::Pole},
      {"across the antimeridian", Steps::Second, 30, Track::Antimeridian},
  };
  constexpr int kFixes = 1000;
  std::mt19937_64 random(20270104);
  std::uniform_int_distribution<int> masks(0, 60);
  int64_t fixes = 0, exact = 0;
  Worst worst;
  int failures = 0;
  for (const Track& track : tracks) {
    SCOPED_TRACE(track.what);
    for (int t = 0; t < track.count && failures < 5; ++t) {
      // Whole degrees mostly, now and then a fraction; the default as well.
      double mask = masks(random);
      if (t % 5 == 1) mask += 0.37;
      if (t % 7 == 2) mask = kDefaultMaskDegrees;
      TrackWalk walk(track, random);
      SkyAlongTrack angles, usedOnly;
      for (int i = 0; i < kFixes && failures < 5; ++i) {
        const Fix& fix = walk.Next(i);
        for (SkyAlongTrack* along : {&angles, &usedOnly}) {
          const SkyDetail detail = along == &angles ? SkyDetail::Angles : SkyDetail::UsedOnly;
          const int64_t exactBefore = along->ExactFixes();
          const Sky fast =
              along->At(fix.latitude, fix.longitude, fix.metres, fix.utc, mask, detail);
          const Sky reference =
              SkyAt(fix.latitude, fix.longitude, fix.metres, fix.utc, mask, detail);
          if (Printed(fast) != Printed(reference)) {
            ++failures;
            char where[160];
            std::snprintf(where, sizeof where, "at %.9f %.9f %.3f m, utc %.10f, mask %.2f, %s",
                          fix.latitude, fix.longitude, fix.metres, fix.utc, mask,
                          detail == SkyDetail::Angles ? "angles" : "used only");
            ADD_FAILURE() << where << "\n" << Printed(fast) << "SkyAt:\n" << Printed(reference);
          }
          if (along->ExactFixes() == exactBefore)
            worst.Take(fast, reference, detail == SkyDetail::Angles);
        }
      }
      fixes += angles.Fixes() + usedOnly.Fixes();
      exact += angles.ExactFixes() + usedOnly.ExactFixes();
    }
  }
  // Most fixes took the fast way, or this would only compare SkyAt with itself.
  EXPECT_LT(exact, fixes / 10) << exact << " of " << fixes << " fixes from SkyAt";
  // The bound the fast way leaves kSafety times clear holds with room: what it assumes a line of
  // sight's error to be is more than it ever is.
  EXPECT_LT(worst.elevation, 1);
  EXPECT_LT(worst.azimuth, 1);
  EXPECT_LT(worst.dop, 1);
  std::printf(
      "%lld fixes, %lld from SkyAt; worst in line-of-sight bounds: elevation %.3g, azimuth "
      "%.3g, dilutions %.3g\n",
      static_cast<long long>(fixes), static_cast<long long>(exact), worst.elevation, worst.azimuth,
      worst.dop);
}

// A satellite exactly at the mask, one whose elevation rounds at a half, a place and moment no
// track leads up to: the fast way hands such fixes to SkyAt, and its first fix (a reference worked
// out afresh) is as good as any.
TEST(SkyAlongTrack, AtTheEdgesAsSkyAt) {
  const double latitude = 47.2692, longitude = 11.4041, metres = 574;
  const DayNumberTime utc = 45458.333333;
  const Sky all = SkyAt(latitude, longitude, metres, utc, 0);
  ASSERT_GE(all.inViewCount, 4);
  struct Case {
    const char* what;
    double mask;
  } cases[] = {
      {"the mask at a satellite's elevation", all.inView[2].elevation},
      {"the mask a hair above it", std::nextafter(all.inView[2].elevation, 90.0)},
      {"the mask a hair below it", std::nextafter(all.inView[2].elevation, 0.0)},
      {"no mask", 0},
      {"a mask beyond the sky's", 90},
      {"a negative mask (SkyAt's alone)", -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const SkyDetail detail : {SkyDetail::Angles, SkyDetail::UsedOnly}) {
      SkyAlongTrack along;
      // The same fix again: the second from the first's references.
      for (int again = 0; again < 2; ++again)
        EXPECT_EQ(Printed(along.At(latitude, longitude, metres, utc, c.mask, detail)),
                  Printed(SkyAt(latitude, longitude, metres, utc, c.mask, detail)));
    }
  }
  // A mask at the satellite's elevation leaves it on the edge: SkyAt decides.
  SkyAlongTrack along;
  along.At(latitude, longitude, metres, utc, all.inView[2].elevation, SkyDetail::UsedOnly);
  EXPECT_EQ(along.ExactFixes(), 1);
}
