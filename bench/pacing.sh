#!/usr/bin/env bash
# The paced replay under Wine: trailcast-cli.exe --to-map --delay 200 feeds the stand-in map a
# track of about 30 s (each point costs the delay and the 50 ms between its two sentences).
# Reports the replay's processor use while it waits, and, from the moments the map saw each
# sentence arrive, how late the points and the second sentences came.
# DELAY and PACING_POINTS change the delay and the number of points.
set -uo pipefail
export LC_ALL=C
source "$(dirname "$0")/wine_bench.sh"
delay=${DELAY:-200}
points=${PACING_POINTS:-121}

bench_copy_programs trailcast-cli.exe StandinMap.exe aqmapi.dll || exit 1
ensure_display private || exit 1
python3 "$root/bench/make_track.py" "$work/track.plt" "$points"
echo "pacing: trailcast-cli.exe --to-map --delay $delay, $points points, load $(machine_load)"

bench_start_map
server=$(prefix_wineserver)
bench_start trailcast-cli.exe --to-map --delay "$delay" "$(winpath "$work/track.plt")" \
  2>"$work/cli.txt"
cli=$bench_pid
sample_cpu "$work/cpu.txt" 0 "$cli" "${server:-0}" "$map_pid"
wait "$cli"
echo "pacing: trailcast-cli.exe ended with status $?: $(tr '\n' ' ' <"$work/cli.txt")"

# Start-up and the second the run waits before its first point are left out.
python3 "$root/bench/cpu_share.py" "$work/cpu.txt" 2.5 "$clock_ticks" \
  "trailcast-cli.exe while replaying (bar: under 1 %)" \
  "wineserver (serving the replay and the map)" "stand-in map"

python3 "$root/bench/pacing_figures.py" "$work/times.txt" "$delay"
