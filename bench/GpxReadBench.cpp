// A GPX file read through as a source of points, as fast as it goes: points per second, and the
// process's peak memory (maximum resident set size), which must not grow with the file.
//   bench_gpx_read FILE.gpx
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "formats/GpxSource.h"
#include "platform/Exceptions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_gpx_read FILE.gpx\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    GpxSource source(argv[1]);
    SourcePoint point;
    int64_t points = 0;
    double latitudes = 0;  // used, so that nothing is left out
    for (SourceRead read; (read = source.Next(point)) != SourceRead::End;) {
      if (read == SourceRead::Point) {
        ++points;
        latitudes += point.point.latitude;
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("GPX read: %lld points in %.3f s: %.0f points/s, peak memory %.1f MiB (%.1f)\n",
                static_cast<long long>(points), seconds, points / seconds, usage.ru_maxrss / 1024.0,
                latitudes / (points ? points : 1));
  } catch (const Exception& error) {
    std::fprintf(stderr, "%s\n", error.Message().c_str());
    return 1;
  }
  return 0;
}
