#!/usr/bin/env bash
# Start-up time of Trailcast.exe under Wine with a warm wineserver (the stand-in map keeps it
# and Wine's own services running): from launch until its window is mapped, five times, median.
# RUNS changes the number of launches.
set -uo pipefail
export LC_ALL=C
source "$(dirname "$0")/wine_bench.sh"
runs=${RUNS:-5}
title="Aquilmap - Track File to Moving Map"

bench_copy_programs Trailcast.exe StandinMap.exe aqmapi.dll || exit 1
ensure_display private || exit 1
echo "startup: Trailcast.exe under Wine, warm wineserver, load $(machine_load)"
bench_start_map

# Polled every 10 ms: each look costs an xdotool process, which is cheaper than what it measures.
launch_ms() {
  local start=$EPOCHREALTIME found=""
  bench_start Trailcast.exe
  for _ in $(seq 1 2000); do
    found=$(xdotool search --onlyvisible --pid "$bench_pid" --name "$title" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    sleep 0.01
  done
  local end=$EPOCHREALTIME
  kill "$bench_pid" 2>/dev/null
  wait "$bench_pid" 2>/dev/null
  # Gone from the screen before the next launch, so that the launches do not overlap.
  while [ -n "$(xdotool search --onlyvisible --pid "$bench_pid" 2>/dev/null)" ]; do sleep 0.05; done
  [ -n "$found" ] || return 1
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }'
}

times=()
for run in $(seq 1 "$runs"); do
  if ms=$(launch_ms); then
    echo "startup, launch $run: $ms ms"
    times+=("$ms")
  else
    echo "startup, launch $run: no window within 20 s"
  fi
done
[ ${#times[@]} -gt 0 ] || exit 0
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
echo "startup, median of ${#times[@]}: $median ms"
