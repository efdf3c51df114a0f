#!/usr/bin/env bash
# Writes docs/xgps-full.png: xgps following a full receiver replay of the sample ride through gpsd,
# on an Xvfb display of its own: the satellites in view, their used flags, the sky plot and the
# dilution of precision the replay computed. Needs the native tree built and gpsd, xgps, Xvfb and
# ImageMagick (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
output=${1:-docs/xgps-full.png}
cli=${CLI:-$root/build/linux/bin/trailcast-cli}
source tools/display.sh
source tools/scratch.sh

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
feed=$(free_port)
gpsd_port=$(free_port)

unset DISPLAY
ensure_display private
"$cli" --tcp "$feed" --sentences full --speed 1 samples/alpine-ride.plt >/dev/null 2>"$work/cli.err" &
pids+=($!)
for _ in $(seq 1 100); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $feed), 1).close()" 2>/dev/null && break
  sleep 0.1
done
gpsd -N -n -S "$gpsd_port" -F "$work/gpsd.sock" "tcp://127.0.0.1:$feed" 2>"$work/gpsd.err" &
pids+=($!)
xgps "localhost:$gpsd_port" 2>"$work/xgps.err" &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name "xgps" | head -n 1)
# Long enough for a 3D fix and a few cycles of the sky, well within the ride.
sleep 8
mkdir -p "$(dirname "$output")"
import -window "$window" "$work/screen.png"
convert "$work/screen.png" +repage "$output"
echo "Wrote $output"
