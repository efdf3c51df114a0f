// The sky of one fix: the constellation placed, the satellites in view sorted, their dilution of
// precision. A replay computes it once a fix: SkyAt alone, or along the track (SkyAlongTrack),
// with the satellites' angles (GSV) and without (GGA and GSA only).
#include <benchmark/benchmark.h>

#include "sky/Sky.h"
#include "sky/SkyAlongTrack.h"

namespace {

// A second a fix along a track near Innsbruck, 15 June 2024 08:00 UTC on.
struct Walk {
  double utc = 45458.333333;
  double latitude = 47.2692, longitude = 11.4041;
  void Step() {
    utc += 1.0 / 86400;
    latitude += 1e-5;
    longitude += 1e-5;
    // Long runs start again where they began, on the planet.
    if (latitude > 57) latitude -= 10, longitude -= 10;
  }
};

SkyDetail DetailOf(const benchmark::State& state) {
  return state.range(0) ? SkyDetail::Angles : SkyDetail::UsedOnly;
}

void BM_SkyAt(benchmark::State& state) {
  const SkyDetail detail = DetailOf(state);
  Walk walk;
  int inView = 0;
  for (auto _ : state) {
    const Sky sky =
        SkyAt(walk.latitude, walk.longitude, 574, walk.utc, kDefaultMaskDegrees, detail);
    inView += sky.inViewCount;
    benchmark::DoNotOptimize(sky);
    walk.Step();
  }
  benchmark::DoNotOptimize(inView);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkyAt)->ArgName("angles")->Arg(1)->Arg(0);

void BM_SkyAlongTrack(benchmark::State& state) {
  const SkyDetail detail = DetailOf(state);
  Walk walk;
  SkyAlongTrack along;
  int inView = 0;
  for (auto _ : state) {
    const Sky sky =
        along.At(walk.latitude, walk.longitude, 574, walk.utc, kDefaultMaskDegrees, detail);
    inView += sky.inViewCount;
    benchmark::DoNotOptimize(sky);
    walk.Step();
  }
  benchmark::DoNotOptimize(inView);
  state.SetItemsProcessed(state.iterations());
  // The share of fixes a value near its rounding edge sent to SkyAt.
  state.counters["exact"] =
      static_cast<double>(along.ExactFixes()) / static_cast<double>(along.Fixes());
}
BENCHMARK(BM_SkyAlongTrack)->ArgName("angles")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
