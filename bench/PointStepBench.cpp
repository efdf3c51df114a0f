// The per-point step: one track line read as a point, its cycle built: the moving map's two
// sentences, or a receiver's whole cycle with its sky.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "nmea/PointCycle.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "trackfile/TrackPointLine.h"

namespace {

// One line through the step; answers the bytes of the sentences it made.
size_t Step(const std::string& line, LocalClock& clock, PointCycles& cycles) {
  SourcePoint point;
  if (!ReadTrackPoint(line, clock, point)) return 0;
  cycles.Take(point);
  const Cycle& cycle = cycles.Build();
  size_t bytes = 0;
  for (int i = 0; i < cycle.count; ++i) {
    bytes += cycle.sentences[i].texts->map.size() + cycle.sentences[i].texts->standard.size();
  }
  return bytes;
}

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 1024; ++i) {
    double lat = 47.2692 + i * 0.00011, lon = 11.4041 + i * 0.00007;
    // to_string keeps six decimals; 2 s are about 0.000023 of a day, so neighbouring time stamps
    // still differ after rounding.
    lines.push_back(std::to_string(lat) + "," + std::to_string(lon) + ",0," +
                    std::to_string(1500 + i % 40) + "," +
                    std::to_string(46221.39 + i * 2 / 86400.0) + ",,");
  }
  return lines;
}

void BM_PointStep(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  FixedLocalClock clock(LocalDateTime{2026, 12, 14, 12, 0, 0, 0});
  PointCycles cycles;
  size_t bytes = 0;
  size_t i = 0;
  for (auto _ : state) {
    // 1024 is a power of two, so the mask wraps the index: 1023 is followed by 0, where position
    // and time jump back to the start. A new count in Lines() needs a new mask.
    bytes += Step(lines[i++ & 1023], clock, cycles);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointStep);

// The same step with the stamp in separate date and time fields. The lines alternate, beginning
// with a, so the time goes 5 s forward and then 5 s back.
void BM_PointStepDateTimeFields(benchmark::State& state) {
  FixedLocalClock clock(LocalDateTime{2026, 12, 14, 12, 0, 0, 0});
  PointCycles cycles;
  size_t bytes = 0;
  const std::string a = "-34.6038057,-58.3816770,0,24.7,0,120326,100000";
  const std::string b = "-34.6039066,-58.3817240,0,27.5,0,120326,100005";
  bool odd = false;
  for (auto _ : state) {
    bytes += Step((odd = !odd) ? a : b, clock, cycles);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointStepDateTimeFields);

// `--sentences full`: GGA, GSA, the GSV sentences, RMC, VTG, GLL and ZDA for every point.
void BM_PointStepFullCycle(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  FixedLocalClock clock(LocalDateTime{2026, 12, 14, 12, 0, 0, 0});
  FixedUtcClock utcClock(UtcDateTime{2026, 12, 14, 12, 0, 0, 0});
  const FixedOffsetZone zone(3600);
  CycleForms forms;
  forms.map = false;
  forms.standard = true;
  forms.zone = &zone;
  forms.utcClock = &utcClock;
  forms.receiver = FullReceiverChoice();
  PointCycles cycles(forms);
  size_t bytes = 0;
  size_t i = 0;
  for (auto _ : state) {
    bytes += Step(lines[i++ & 1023], clock, cycles);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointStepFullCycle);

}  // namespace

BENCHMARK_MAIN();
