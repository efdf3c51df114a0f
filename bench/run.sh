#!/usr/bin/env bash
# All benchmarks: the per-point step, trailcast-cli throughput, and the whole programs under Wine
# (paced replay, the window's processor use, start-up). They report figures and never fail; the
# machine's load is printed first, since the timing figures depend on it.
set -uo pipefail
cd "$(dirname "$0")/.."
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
build/linux/bin/bench_point_step --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
build/linux/bin/bench_sky --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bash bench/cli_throughput.sh
SENTENCES=full bash bench/cli_throughput.sh
build/linux/bin/bench_text_formats build/bench
build/linux/bin/bench_feeds "${FEEDS_SENTENCES:-50}"
[ -f build/bench/track-1000000.plt ] || python3 bench/make_track.py build/bench/track-1000000.plt
python3 bench/feeds_memory.py build/linux/bin/trailcast-cli build/bench/track-1000000.plt
python3 bench/page_cost.py build/linux/bin/trailcast-cli build/bench/track-1000000.plt
python3 bench/tcp_clients.py build/linux/bin/trailcast-cli 1000 300 3
python3 bench/ais_targets.py build/linux/bin/trailcast-cli
SENTENCES=full python3 bench/tcp_clients.py build/linux/bin/trailcast-cli 1000 300 3
[ -f build/bench/track-1000000.gpx ] || python3 bench/make_gpx.py build/bench/track-1000000.gpx
build/linux/bin/bench_gpx_read build/bench/track-1000000.gpx
# The whole replay of each format, unpaced, to /dev/null (the log and CSV written just above).
for file in track-1000000.gpx log-1000000.nmea track-1000000.csv; do
  [ -f "build/bench/$file" ] && TRACK="build/bench/$file" bash bench/cli_throughput.sh
done
bash bench/versus_gpsbabel.sh
python3 bench/versus_table.py || echo "bench/versus_table.py ended with status $?"
bash bench/readers_memory.sh
python3 bench/recorded_pace.py build/linux/bin/trailcast-cli
python3 bench/first_fix.py build/linux/bin/trailcast-cli
python3 bench/recorded_pace.py build/windows/bin/trailcast-cli.exe tools/wine-run \
  "$PWD/build/windows/wineprefix"
for script in pacing window_cpu startup; do
  bash "bench/$script.sh" || echo "bench/$script.sh ended with status $?"
done
# A short load run; LOAD_POINTS=100000 makes it the full one (about 85 minutes).
LOAD_POINTS=${LOAD_POINTS:-2000} bash bench/load.sh || echo "bench/load.sh ended with status $?"
exit 0
