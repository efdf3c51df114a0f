#!/usr/bin/env bash
# Writes docs/trailcast.png (or the file named as the second argument): the stand-in moving map and the Trailcast window in the middle of
# replaying a sample track, on an Xvfb display of their own. Needs the Windows tree built.
# The programs run from a copy in a temporary folder with settings of its own, so those of
# `make run` stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/windows-tree.sh
require_wine_fonts
sample=${1:-samples/alpine-ride.plt}
output=${2:-docs/trailcast.png}
source tools/scratch.sh

cp "$bin/Trailcast.exe" "$bin/StandinMap.exe" "$bin/aqmapi.dll" "$work/"
# The window below the map's, so that neither hides the other.
printf '[System]\r\nLeft=260\r\nTop=560\r\nDelay=500\r\n' >"$work/Trailcast.ini"
# An Xvfb display named in SCREENSHOT_DISPLAY is used as it is; otherwise one is started.
if [ -n "${SCREENSHOT_DISPLAY:-}" ]; then
  export DISPLAY=$SCREENSHOT_DISPLAY
else
  unset DISPLAY
  ensure_display
fi

(cd "$work" && exec "$root/tools/wine-run" "$prefix" StandinMap.exe --log "$work\\map.log") &
pids+=($!)
xdotool search --sync --name "Trailcast stand-in moving map" >/dev/null

(cd "$work" && exec "$root/tools/wine-run" "$prefix" Trailcast.exe) &
pids+=($!)
window=$(xdotool search --sync --name "Aquilmap - Track File to Moving Map" | head -n 1)

# Keys go to the window under the pointer on a display without a window manager. The file box
# has the focus; four tabs lead from it to Start.
xdotool mousemove --window "$window" 60 40
sleep 1
file="Z:${root//\//\\}\\${sample//\//\\}"
xdotool type --delay 5 "$file"
xdotool key Tab Tab Tab Tab space
# The run pauses a second before the first point, then sends one every 500 ms.
sleep 8

mkdir -p "$(dirname "$output")"
import -window root "$work/screen.png"
convert "$work/screen.png" -trim +repage "$output"
echo "Wrote $output"
