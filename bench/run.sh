#!/usr/bin/env bash
# All benchmarks: the per-point step, trailcast-cli throughput, and the paced replay under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."
build/linux/bin/bench_point_step --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bash bench/cli_throughput.sh
[ -f bench/pacing.sh ] && bash bench/pacing.sh
exit 0
