#!/usr/bin/env bash
# Writes docs/page.png (or the file named as the second argument): the live map page in headless
# Chromium in the middle of a replay of a sample track (`trailcast-cli --http 0`), with the full
# sentence set so that the sky plot shows, and without tiles so that the picture is the same
# offline. Needs the native tree built (`make linux`) and chromium, chromium-driver and
# python3-selenium (tools/install-deps.sh linux).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
sample=${1:-samples/alpine-ride.plt}
output=${2:-docs/page.png}
program=${TRAILCAST_CLI:-$root/build/linux/bin/trailcast-cli}
[ -x "$program" ] || { echo "No $program: run 'make linux' first" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

python3 - "$root" "$program" "$sample" "$output" <<'EOF'
import os
import sys

root, program, sample, output = sys.argv[1:]
sys.path.insert(0, os.path.join(root, "tests", "browser"))
from browser import Browser  # noqa: E402
from replay import Replay  # noqa: E402

with Replay([program], sample, "--speed", "20", "--tiles", "none", "--sentences", "full") as replay, \
        Browser(1100, 700) as browser:
    browser.open(replay.url())
    # Far enough into the track for the line to show its shape, with the sky plot drawn.
    browser.wait(lambda b: b.js("const t = window.trailcast; return t.marker && t.marker.n >= 230 "
                                "&& !document.getElementById('sky').hidden"), "fix 230")
    browser.screenshot(output)
print(f"Wrote {output}")
EOF
