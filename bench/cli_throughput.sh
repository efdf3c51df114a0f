#!/usr/bin/env bash
# Times trailcast-cli replaying a generated 1,000,000-point track to /dev/null: points per second
# and peak memory (maximum resident set size). TRACK names another file to replay (a GPX file, a
# log, a CSV file of POINTS points), in the standard form. SENTENCES names the sentences instead
# (SENTENCES=full: a receiver's whole cycle, its sky computed for every fix).
set -euo pipefail
cd "$(dirname "$0")/.."
points=${POINTS:-1000000}
track=${TRACK:-build/bench/track-$points.plt}
mkdir -p build/bench
[ -f "$track" ] || python3 bench/make_track.py "$track" "$points"
cli=${CLI:-build/linux/bin/trailcast-cli}
form=()
[ -n "${TRACK:-}" ] && form=(--sentences standard)
[ -n "${SENTENCES:-}" ] && form=(--sentences "$SENTENCES")
/usr/bin/time -f '%e %M' -o build/bench/time.txt "$cli" --now "2026-12-14 12:00:00" "${form[@]}" \
  "$track" >/dev/null
read -r seconds kib < build/bench/time.txt
size=$(stat -c %s "$track")
awk -v f="$(basename "$track")" -v p="$points" -v s="$seconds" -v k="$kib" -v b="$size" 'BEGIN {
  printf "trailcast-cli %s: %d points (%.0f MiB) in %.2f s = %.0f points/s, peak memory %.1f MiB\n",
         f, p, b / 1048576, s, (s > 0 ? p / s : 0), k / 1024 }'
