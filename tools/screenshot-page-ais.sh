#!/usr/bin/env bash
# Writes docs/page-ais.png (or the file named as the first argument): the live map page in
# headless Chromium following a replay with three other vessels (`trailcast-cli --ais`), their
# tracks made here around own ship's (one crossing ahead, one coming down from the north-east, a
# class B one alongside), without tiles so that the picture is the same offline. Needs the
# native tree built (`make linux`) and chromium, chromium-driver and python3-selenium
# (tools/install-deps.sh linux).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
output=${1:-docs/page-ais.png}
program=${TRAILCAST_CLI:-$root/build/linux/bin/trailcast-cli}
[ -x "$program" ] || { echo "No $program: run 'make linux' first" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

python3 - "$root" "$program" "$output" <<'EOF'
import math
import os
import sys
import tempfile

root, program, output = sys.argv[1:]
sys.path.insert(0, os.path.join(root, "tests", "browser"))
from browser import Browser  # noqa: E402
from replay import Replay  # noqa: E402

LAT0, LON0 = 43.55, 7.02


def write_track(path, name, start, knots, course, seconds, step=5):
    vx, vy = knots * math.sin(math.radians(course)), knots * math.cos(math.radians(course))
    with open(path, "w", newline="\r\n") as out:
        out.write(f"Trailcast track\nDatum: WGS 84\nAltitude: feet\nName: {name}\n"
                  "Time stamps as date and time texts\n"
                  "latitude,longitude,flag,altitude,day number,date DDMMYY,time HHMMSS\n")
        for t in range(0, seconds + 1, step):
            x, y = start[0] + vx * t / 3600, start[1] + vy * t / 3600
            lat = LAT0 + y / 60
            lon = LON0 + x / (60 * math.cos(math.radians(LAT0)))
            out.write(f"{lat:.7f},{lon:.7f},0,0,0,150624,{10 + t // 3600:02d}"
                      f"{t // 60 % 60:02d}{t % 60:02d}\n")


with tempfile.TemporaryDirectory() as folder:
    tracks = {name: os.path.join(folder, file) for name, file in (
        ("own", "morning-run.plt"), ("crosser", "crosser.plt"), ("ferry", "ferry.plt"),
        ("sailing", "sailing.plt"))}
    write_track(tracks["own"], "Morning run", (0, 0), 10, 80, 900)
    write_track(tracks["crosser"], "Crosser", (1.6, -1.2), 10, 355, 900)
    write_track(tracks["ferry"], "Ferry", (2.6, 1.8), 14, 235, 900)
    write_track(tracks["sailing"], "Sailing", (0.1, 0.45), 5, 95, 900)
    with Replay([program], tracks["own"], "--speed", "20", "--tiles", "none",
                "--ais", tracks["crosser"], "--ais-name", "PILOT CROSSER",
                "--ais", tracks["ferry"], "--ais-name", "ISLAND FERRY",
                "--ais", tracks["sailing"], "--ais-name", "WINDSONG", "--ais-class", "B") \
            as replay, Browser(1100, 700) as browser:
        browser.open(replay.url())
        browser.wait(lambda b: b.js("const t = window.trailcast; return t.marker && "
                                    "t.marker.n >= 80 && t.targetRows().length === 3"), "fix 80")
        # Every vessel in view, beside the panel.
        browser.js("""
const t = window.trailcast;
const points = t.linePoints().concat(t.vessels().map((v) => [v.lat, v.lon]));
t.map.fitBounds(L.latLngBounds(points), {paddingTopLeft: [60, 60],
  paddingBottomRight: [320, 60], animate: false});""")
        browser.screenshot(output)
print(f"Wrote {output}")
EOF
