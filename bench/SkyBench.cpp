// The sky of one fix: the constellation placed, the satellites in view sorted, their dilution of
// precision. A replay computes it once a fix.
#include <benchmark/benchmark.h>

#include "sky/Sky.h"

namespace {

void BM_SkyAt(benchmark::State& state) {
  // A second a fix along a track near Innsbruck, 15 June 2024 08:00 UTC on.
  double utc = 45458.333333;
  double latitude = 47.2692, longitude = 11.4041;
  int inView = 0;
  for (auto _ : state) {
    const Sky sky = SkyAt(latitude, longitude, 574, utc);
    inView += sky.inViewCount;
    benchmark::DoNotOptimize(sky);
    utc += 1.0 / 86400;
    latitude += 1e-5;
    longitude += 1e-5;
  }
  benchmark::DoNotOptimize(inView);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkyAt);

}  // namespace

BENCHMARK_MAIN();
