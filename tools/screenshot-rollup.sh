#!/usr/bin/env bash
# Writes docs/rollup-down.png and docs/rollup-up.png (or into the folder named as the first
# argument): the main window as it opens, then rolled up to its caption by a click on its
# roll-up button, on an Xvfb display of its own. The click is a real one through the X server,
# so the second picture also shows that a user's press and release on the button rolls the
# window. Needs the Windows tree built. The program runs from a copy in a temporary folder with
# settings of its own, so those of `make run` stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/windows-tree.sh
require_wine_fonts
output=${1:-docs}
source tools/scratch.sh

cp "$bin/Trailcast.exe" "$bin/aqmapi.dll" "$work/"
printf '[System]\r\nLeft=40\r\nTop=40\r\nDelay=500\r\n' >"$work/Trailcast.ini"
# An Xvfb display named in SCREENSHOT_DISPLAY is used as it is; otherwise one is started.
if [ -n "${SCREENSHOT_DISPLAY:-}" ]; then
  export DISPLAY=$SCREENSHOT_DISPLAY
else
  unset DISPLAY
  ensure_display
fi

(cd "$work" && exec "$root/tools/wine-run" "$prefix" Trailcast.exe) &
pids+=($!)
window=$(xdotool search --sync --name "Aquilmap - Track File to Moving Map" | head -n 1)
sleep 1
# Without a window manager the X window is the whole Windows window, frame included.
eval "$(xdotool getwindowgeometry --shell "$window")"

# The window's own rectangle cut from the screen. What lies outside a rolled-up window's
# region is the bare screen, black, and is trimmed away.
shot() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
    -bordercolor black -border 1 -trim +repage "$1"
}

mkdir -p "$output"
shot "$output/rollup-down.png"

# The button's centre with Wine's default metrics: on a tool window's caption it spans x from
# 40 to 22 pixels left of the right edge, y from 5 to 15 (dialog frame 3, small caption
# buttons 15 x 15).
xdotool mousemove "$((X + WIDTH - 31))" "$((Y + 10))" click 1
sleep 1
shot "$output/rollup-up.png"

down=$(identify -format %h "$output/rollup-down.png")
up=$(identify -format %h "$output/rollup-up.png")
if [ "$up" -ge "$down" ]; then
  echo "The window did not roll up ($up pixels high, $down before)" >&2
  exit 1
fi
echo "Wrote $output/rollup-down.png (${down} pixels high) and $output/rollup-up.png (${up})"
