#!/usr/bin/env bash
# The whole replay of a GPX file, unpaced, to /dev/null, beside GPSBabel turning the same file
# into NMEA sentences (`gpsbabel -i gpx -f FILE -o nmea -F -`), in turn, RUNS times each (default
# 3): the times, peak memory and how many times as fast. On a virtual machine the cores can differ
# in speed (here one ran every program about 1.8 times as slowly as the other), so both run on
# the same core (CPU, default 0) when taskset is there.
set -euo pipefail
cd "$(dirname "$0")/.."
gpx=${GPX:-build/bench/track-1000000.gpx}
runs=${RUNS:-3}
cli=${CLI:-build/linux/bin/trailcast-cli}
[ -f "$gpx" ] || python3 bench/make_gpx.py "$gpx"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${CPU:-0}")
times=build/bench/versus.txt
: > "$times"
for _ in $(seq "$runs"); do
  /usr/bin/time -a -o "$times" -f 'trailcast %e %M' "${pin[@]}" "$cli" --now "2026-12-14 12:00:00" \
    --sentences standard "$gpx" >/dev/null
  /usr/bin/time -a -o "$times" -f 'gpsbabel %e %M' "${pin[@]}" gpsbabel -i gpx -f "$gpx" \
    -o nmea -F - >/dev/null
done
awk -v file="$(basename "$gpx")" '
  { n[$1]++; t[$1, n[$1]] = $2; if ($3 > m[$1]) m[$1] = $3 }
  function median(who,   i, j, k, v) {
    for (i = 1; i <= n[who]; i++) v[i] = t[who, i]
    for (i = 1; i <= n[who]; i++) for (j = i + 1; j <= n[who]; j++) if (v[j] < v[i]) { k = v[i]; v[i] = v[j]; v[j] = k }
    return v[int((n[who] + 1) / 2)]
  }
  END {
    a = median("trailcast"); b = median("gpsbabel")
    printf "%s, median of %d runs each: trailcast-cli %.2f s (peak %.1f MiB), gpsbabel %.2f s (peak %.1f MiB): %.1f times as fast\n",
           file, n["trailcast"], a, m["trailcast"] / 1024, b, m["gpsbabel"] / 1024, (a > 0 ? b / a : 0)
  }' "$times"
