// A receiver's position error: its spread, its correlation over the time between fixes, the same
// for the same seed, and the true track's velocity.
#include "track/NoisySource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/track/PointsFake.h"

namespace {

constexpr double kDay = 86400;
constexpr double kDegree = 1852.0 * 60;  // metres per degree on the track's sphere
constexpr double kFoot = 0.3048;

// `count` fixes `seconds` apart, going north 1 m a fix from 45 N.
std::vector<SourcePoint> Track(int count, double seconds) {
  std::vector<SourcePoint> points;
  for (int i = 0; i < count; ++i) {
    points.push_back(At(45 + i / kDegree, 7, 100, 45000 + i * seconds / kDay));
  }
  return points;
}

std::vector<SourcePoint> Noisy(const std::vector<SourcePoint>& track, double metres, uint64_t seed,
                               ErrorScaleAt scale = {}) {
  NoisySource source(std::make_unique<PointsFake>(track), metres, seed, std::move(scale));
  std::vector<SourcePoint> all;
  SourcePoint point;
  while (!source.AtEnd()) {
    if (source.Next(point) == SourceRead::Point) all.push_back(point);
  }
  return all;
}

struct Errors {
  std::vector<double> north, east, up;  // metres
};

Errors ErrorsOf(const std::vector<SourcePoint>& track, const std::vector<SourcePoint>& noisy) {
  Errors errors;
  for (size_t i = 0; i < track.size(); ++i) {
    const TrackPoint& t = track[i].point;
    const TrackPoint& n = noisy[i].point;
    errors.north.push_back((n.latitude - t.latitude) * kDegree);
    errors.east.push_back((n.longitude - t.longitude) * kDegree *
                          std::cos(n.latitude * 3.141592653589793 / 180));
    errors.up.push_back((n.altitude - t.altitude) * kFoot);
  }
  return errors;
}

double Mean(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) sum += v;
  return sum / static_cast<double>(x.size());
}

double Deviation(const std::vector<double>& x) {
  const double mean = Mean(x);
  double sum = 0;
  for (double v : x) sum += (v - mean) * (v - mean);
  return std::sqrt(sum / static_cast<double>(x.size() - 1));
}

// The correlation of each error with the next.
double LagOne(const std::vector<double>& x) {
  const double mean = Mean(x);
  double products = 0, squares = 0;
  for (size_t i = 0; i + 1 < x.size(); ++i) products += (x[i] - mean) * (x[i + 1] - mean);
  for (double v : x) squares += (v - mean) * (v - mean);
  return products / squares;
}

TEST(NoisySource, TheErrorHasTheSpreadAskedAndIsCorrelatedOverTheTimeBetweenFixes) {
  // A Gauss-Markov error with a time constant of 60 s: fixes dt apart correlate by exp(-dt/60).
  struct Case {
    double seconds;
    bool spread;  // enough independent errors to check the spread to 3 %
  };
  const Case cases[] = {{1, false}, {10, true}, {120, true}};
  const double metres = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const std::vector<SourcePoint> track = Track(100000, c.seconds);
    const Errors errors = ErrorsOf(track, Noisy(track, metres, 42));
    const double phi = std::exp(-c.seconds / 60);
    for (const std::vector<double>* axis : {&errors.north, &errors.east, &errors.up}) {
      EXPECT_NEAR(LagOne(*axis), phi, 0.02);
    }
    if (c.spread) {
      EXPECT_NEAR(Deviation(errors.north), metres, 0.03 * metres);
      EXPECT_NEAR(Deviation(errors.east), metres, 0.03 * metres);
      // Height is measured worse: 1.5 times the spread.
      EXPECT_NEAR(Deviation(errors.up), 1.5 * metres, 0.03 * 1.5 * metres);
      EXPECT_NEAR(Mean(errors.north), 0, 0.1 * metres);
      // The axes are independent of each other.
      double products = 0;
      for (size_t i = 0; i < errors.north.size(); ++i) products += errors.north[i] * errors.east[i];
      EXPECT_NEAR(products / static_cast<double>(errors.north.size()) / (metres * metres), 0, 0.05);
    }
  }
}

// With a scale (the sky's dilution at each fix) the errors of a fix are its scale times the
// spread asked, read at the true point; the fix to fix correlation is kept across a change.
TEST(NoisySource, TheErrorScalesWithTheGeometryAtTheTruePoint) {
  const std::vector<SourcePoint> track = Track(40000, 120);
  // Blocks of 100 fixes alternate between a good sky and a poor one, told by the true latitude.
  const auto poor = [](double latitude) {
    return static_cast<int64_t>(std::lround((latitude - 45) * kDegree)) / 100 % 2 == 1;
  };
  int64_t asked = 0;
  const std::vector<SourcePoint> noisy = Noisy(track, 2, 9, [&](const SourcePoint& truth) {
    ++asked;
    return poor(truth.point.latitude) ? ErrorScale{3, 4.5} : ErrorScale{0.8, 1.2};
  });
  EXPECT_EQ(asked, 40000);
  const Errors errors = ErrorsOf(track, noisy);
  Errors good, bad;
  for (size_t i = 0; i < track.size(); ++i) {
    Errors& group = poor(track[i].point.latitude) ? bad : good;
    group.north.push_back(errors.north[i]);
    group.east.push_back(errors.east[i]);
    group.up.push_back(errors.up[i]);
  }
  const struct {
    const Errors& errors;
    double horizontal, vertical;
  } groups[] = {{good, 2 * 0.8, 2 * 1.2}, {bad, 2 * 3, 2 * 4.5}};
  for (const auto& group : groups) {
    SCOPED_TRACE(group.horizontal);
    EXPECT_NEAR(Deviation(group.errors.north), group.horizontal, 0.04 * group.horizontal);
    EXPECT_NEAR(Deviation(group.errors.east), group.horizontal, 0.04 * group.horizontal);
    EXPECT_NEAR(Deviation(group.errors.up), group.vertical, 0.04 * group.vertical);
  }
  // Fixes a second apart stay correlated as before, each error scaled where it is.
  const std::vector<SourcePoint> close = Track(50000, 1);
  const Errors scaled = ErrorsOf(close, Noisy(close, 2, 9, [](const SourcePoint&) {
                                   return ErrorScale{3, 3};
                                 }));
  EXPECT_NEAR(LagOne(scaled.north), std::exp(-1.0 / 60), 0.02);
}

TEST(NoisySource, TheNumbersAreTheStandardMersenneTwistersOnEverySystem) {
  // The C++ standard fixes the 10000th number of mt19937_64 from its default seed 5489.
  Deviates deviates(5489);
  for (int i = 1; i < 10000; ++i) deviates.Uniform();
  EXPECT_EQ(deviates.Uniform(), static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

TEST(NoisySource, TheSameSeedGivesTheSameErrorsAndAnotherSeedOthers) {
  const std::vector<SourcePoint> track = Track(50, 1);
  const std::vector<SourcePoint> first = Noisy(track, 3, 7), again = Noisy(track, 3, 7),
                                 other = Noisy(track, 3, 8);
  int differing = 0;
  for (size_t i = 0; i < track.size(); ++i) {
    EXPECT_EQ(first[i].point.latitude, again[i].point.latitude);
    EXPECT_EQ(first[i].point.longitude, again[i].point.longitude);
    EXPECT_EQ(first[i].point.altitude, again[i].point.altitude);
    EXPECT_NE(first[i].point.latitude, track[i].point.latitude);
    if (first[i].point.latitude != other[i].point.latitude) ++differing;
  }
  EXPECT_EQ(differing, 50);
}

TEST(NoisySource, SpeedAndCourseAreTheTrueTracksAndAMissingHeightStaysMissing) {
  // 10 m north every second: 19.44 kn at 0 degrees, whatever the noise does to the positions.
  std::vector<SourcePoint> track;
  for (int i = 0; i < 20; ++i)
    track.push_back(At(45 + i * 10 / kDegree, 7, -777, 45000 + i / kDay));
  // A log's point keeps the velocity it recorded.
  track[5].speedKnots = 3;
  track[5].courseDegrees = 90;
  const std::vector<SourcePoint> noisy = Noisy(track, 20, 1);
  for (size_t i = 0; i < noisy.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(noisy[i].speedKnots && noisy[i].courseDegrees);
    EXPECT_NEAR(*noisy[i].speedKnots, i == 5 ? 3 : 10 * 3600 / 1852.0, 1e-3);
    EXPECT_NEAR(*noisy[i].courseDegrees, i == 5 ? 90 : 0, 0.01);
    EXPECT_EQ(noisy[i].point.altitude, -777);
    EXPECT_EQ(noisy[i].point.time, track[i].point.time);
  }
}

TEST(NoisySource, NoNoiseLeavesThePositionsAsTheyAre) {
  const std::vector<SourcePoint> track = Track(10, 1);
  const std::vector<SourcePoint> noisy = Noisy(track, 0, 1);
  for (size_t i = 0; i < track.size(); ++i) {
    EXPECT_EQ(noisy[i].point.latitude, track[i].point.latitude);
    EXPECT_EQ(noisy[i].point.longitude, track[i].point.longitude);
    EXPECT_EQ(noisy[i].point.altitude, track[i].point.altitude);
  }
}

}  // namespace
