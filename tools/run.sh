#!/usr/bin/env bash
# `make run`: the stand-in moving map and Trailcast.exe under Wine, on the user's display, or on
# an Xvfb display of its own when none answers. Returns when Trailcast.exe ends; the map, and a
# display started here, end with it.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/windows-tree.sh
for program in StandinMap.exe Trailcast.exe aqmapi.dll; do
  [ -f "$bin/$program" ] || { echo "$bin/$program is missing: run 'make' first" >&2; exit 1; }
done

ensure_display || exit 1
if [ -n "$XVFB_PID" ]; then
  echo "No display answered; Trailcast runs on the Xvfb display $DISPLAY. To look at it:" \
       "x11vnc -display $DISPLAY and a VNC viewer, or import -display $DISPLAY -window root shot.png"
fi
# The user's window manager, if any, manages the windows (the tests switch that off).
"$root/tools/wine-run" "$prefix" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
samples="Z:${root//\//\\}\\samples"
echo "Trailcast is starting: Select File (sample tracks are in $samples), then Start."

(cd "$bin" && exec "$root/tools/wine-run" "$prefix" StandinMap.exe --log "$bin\\StandinMap.log") &
map_pid=$!

(cd "$bin" && exec "$root/tools/wine-run" "$prefix" Trailcast.exe)
status=$?

kill "$map_pid" 2>/dev/null
wait "$map_pid" 2>/dev/null
stop_display
exit $status
