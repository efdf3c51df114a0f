#!/usr/bin/env bash
# Draws the application icon, res/Trailcast.ico: a map tile with a winding track and the
# position marker at its end, in the sizes Windows asks for (16 to 256 pixels). The icon is
# committed; run this again only to change it (needs ImageMagick).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Drawn once at 256 pixels; the small sizes are scaled from it, with thicker lines at 16 and 32
# so the track stays visible.
draw() {  # draw SIZE STROKE OUT
  local size=$1 stroke=$2 out=$3
  convert -size 256x256 xc:none \
    -fill '#2f7d4f' -stroke '#1d4f32' -strokewidth 8 -draw 'roundrectangle 8,8 248,248 36,36' \
    -fill none -stroke '#f4f1e6' -strokewidth "$stroke" \
    -draw 'path "M 44,216 C 40,160 130,200 120,148 C 110,100 50,120 70,84 C 90,50 170,90 208,44"' \
    -fill '#d9302c' -stroke '#f4f1e6' -strokewidth 10 -draw 'circle 208,44 208,70' \
    -resize "${size}x${size}" "$out"
}
draw 256 18 "$work/256.png"
draw 48 22 "$work/48.png"
draw 32 30 "$work/32.png"
draw 16 40 "$work/16.png"
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" res/Trailcast.ico
