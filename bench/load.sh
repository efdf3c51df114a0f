#!/usr/bin/env bash
# Load: trailcast-cli.exe --to-map --delay 0 replays a long track into the stand-in map under
# Wine. Reports whether every sentence arrived (the map's log must hold STOP, START, two per
# point after the first, STOP) and the replay's memory over the run (VmRSS sampled every
# second). Each point still costs the fixed 50 ms between its two sentences, so LOAD_POINTS
# (default 100000, about 85 minutes) sets how long it runs.
set -uo pipefail
export LC_ALL=C
source "$(dirname "$0")/wine_bench.sh"
points=${LOAD_POINTS:-100000}

bench_copy_programs trailcast-cli.exe StandinMap.exe aqmapi.dll || exit 1
ensure_display private || exit 1
python3 "$root/bench/make_track.py" "$work/track.plt" "$points"
echo "load: trailcast-cli.exe --to-map --delay 0, $points points, load $(machine_load)"

bench_start_map
bench_start trailcast-cli.exe --to-map --delay 0 "$(winpath "$work/track.plt")" 2>"$work/cli.txt"
cli=$bench_pid
: >"$work/rss.txt"
while kill -0 "$cli" 2>/dev/null; do
  awk '/^VmRSS:/ {print $2}' "/proc/$cli/status" 2>/dev/null >>"$work/rss.txt"
  sleep 1
done
wait "$cli"
echo "load: trailcast-cli.exe ended with status $?: $(tr '\n' ' ' <"$work/cli.txt")"

expected=$((2 * (points - 1)))
sentences=$(grep -c '^\$GP' "$work/map.log")
first=$(head -n 1 "$work/map.log"); second=$(sed -n 2p "$work/map.log"); last=$(tail -n 1 "$work/map.log")
echo "load: the map logged $sentences of $expected sentences; framing: $first, $second ... $last"
# The same track on standard output gives the sentences in the order the map must have them.
if [ -x "$root/build/linux/bin/trailcast-cli" ] || [ -n "${CLI:-}" ]; then
  "${CLI:-$root/build/linux/bin/trailcast-cli}" --now "2026-12-14 12:00:00" "$work/track.plt" >"$work/expected.txt"
  if grep '^\$GP' "$work/map.log" | cmp -s - "$work/expected.txt"; then
    echo "load: every sentence arrived byte for byte, in order"
  else
    echo "load: the map's sentences differ from the track's"
  fi
fi
sort -n "$work/rss.txt" | awk 'NR == 1 {min = $1} {max = $1} END {
  printf "load: replay memory (VmRSS) min %.1f MiB, max %.1f MiB over %d samples\n", min / 1024, max / 1024, NR }'
# Flat memory: the size once the run is under way against its size at the end.
awk 'NR == 11 {warm = $1} {last = $1; a[NR] = $1} END {
  printf "load: replay memory after 10 s %.1f MiB, halfway %.1f MiB, at the end %.1f MiB\n",
         warm / 1024, a[int(NR / 2)] / 1024, last / 1024 }' "$work/rss.txt"
