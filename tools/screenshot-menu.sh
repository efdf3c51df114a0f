#!/usr/bin/env bash
# Writes docs/system-menu.png: the Trailcast window with its system menu open, showing the replay
# options (recorded pace at x10, standard sentences and loop checked), on an Xvfb display of its
# own. Needs the Windows tree built; runs from a copy with settings of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/windows-tree.sh
require_wine_fonts
output=${1:-docs/system-menu.png}
# A prefix of its own, so a test run in the tree's prefix is not disturbed.
prefix=${SCREENSHOT_PREFIX:-$root/build/screenshot-prefix}
stop_more() { WINEPREFIX=$prefix "$WINESERVER" -k 2>/dev/null; }
source tools/scratch.sh

cp "$bin/Trailcast.exe" "$bin/aqmapi.dll" "$work/"
printf '[System]\r\nLeft=40\r\nTop=40\r\nDelay=500\r\n[Replay]\r\nSpeed=10\r\nSentences=Standard\r\nLoop=1\r\n' \
  >"$work/Trailcast.ini"
unset DISPLAY
ensure_display private

(cd "$work" && exec "$root/tools/wine-run" "$prefix" Trailcast.exe) &
pids+=($!)
window=$(xdotool search --sync --name "Aquilmap - Track File to Moving Map" | head -n 1)
xdotool mousemove --window "$window" 60 40
sleep 1
# A right click on the caption opens the system menu, as Alt+Space does; Alt+Space would also
# have Wine draw its default icon over the start of a tool window's caption while the menu is open.
xdotool mousemove --window "$window" 24 15 click 3
sleep 2

mkdir -p "$(dirname "$output")"
import -window root "$work/screen.png"
convert "$work/screen.png" -trim +repage "$output"
echo "Wrote $output"
