#!/usr/bin/env bash
# Trailcast.exe, the window, replaying under Wine into the stand-in map with a delay of 200 ms,
# driven as a user would (xdotool): its processor use over about 30 s while it waits out its
# delays. The map's times show that the typed delay took effect.
# DURATION changes the seconds measured.
set -uo pipefail
export LC_ALL=C
source "$(dirname "$0")/wine_bench.sh"
delay=200
duration=${DURATION:-30}
# Enough points to keep replaying well past the measured time.
points=$(((duration + 10) * 1000 / (delay + 50)))

bench_copy_programs Trailcast.exe StandinMap.exe aqmapi.dll || exit 1
# The window below the map's, so that keys typed over it reach it.
printf '[System]\r\nLeft=260\r\nTop=560\r\nDelay=500\r\n' >"$work/Trailcast.ini"
ensure_display private || exit 1
python3 "$root/bench/make_track.py" "$work/track.plt" "$points"
echo "window: Trailcast.exe replaying with a delay of $delay ms, load $(machine_load)"

bench_start_map
bench_start Trailcast.exe
trailcast=$bench_pid
window=$(xdotool search --sync --onlyvisible --pid "$trailcast" --name "Aquilmap - Track File to Moving Map" |
  head -n 1)
server=$(prefix_wineserver)

# Keys go to the window under the pointer on a display without a window manager. The file box
# has the focus; two tabs lead to the delay box (its text selected on the way), two more to Start.
xdotool mousemove --window "$window" 60 40
sleep 1
xdotool type --delay 5 "$(winpath "$work/track.plt")"
xdotool key Tab Tab
xdotool type --delay 5 "$delay"
xdotool key Tab Tab space

# The run restarts the map's mode (START arrives after its one-second pause), then sends points.
for _ in $(seq 1 100); do
  grep -q '^START$' "$work/map.log" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q '^START$' "$work/map.log" 2>/dev/null; then
  echo "window: the replay did not start" >&2
  exit 1
fi
sleep 1
sample_cpu "$work/cpu.txt" "$duration" "$trailcast" "${server:-0}" "$map_pid"

python3 "$root/bench/cpu_share.py" "$work/cpu.txt" 0 "$clock_ticks" \
  "Trailcast.exe while replaying (bar: under 1 %)" \
  "wineserver (serving the window and the map)" "stand-in map"
python3 "$root/bench/pacing_figures.py" "$work/times.txt" "$delay"
