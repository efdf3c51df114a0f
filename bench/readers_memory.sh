#!/usr/bin/env bash
# The readers' peak memory on hostile inputs and on a large normal one: trailcast-cli replays
# each generated file unpaced to /dev/null (a path driven at a ground speed where the file has no
# times), and the process's maximum resident set size is reported with its exit status and the
# first line it said. The aim is at most 64 MiB for every file. It reports; it never fails.
# Usage: readers_memory.sh [PROGRAM]; HOSTILE_MIB sets the size of each hostile part (default
# 256), files are kept in build/bench/hostile/.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 0
program=${1:-build/linux/bin/trailcast-cli}
mib=${HOSTILE_MIB:-256}
dir=build/bench/hostile
mkdir -p "$dir"
[ -f "$dir/done-$mib" ] || python3 - "$dir" "$mib" <<'PY' && touch "$dir/done-$mib"
import sys
folder, mib = sys.argv[1], int(sys.argv[2])
size = mib * 1024 * 1024
block = 1024 * 1024

def write(name, head, fill, tail, total=size):
    with open(f"{folder}/{name}", "w", encoding="utf-8") as out:
        out.write(head)
        piece = (fill * (block // len(fill) + 1))[:block]
        for _ in range(total // block):
            out.write(piece)
        out.write(tail)

line = '"geometry":{"type":"LineString","coordinates":[[8.5,47.1],[8.6,47.2]]}'
write("string.geojson", '{"type":"Feature","properties":{"name":"', "ab\\n\u00e9", '"},' + line + "}")
write("nesting.geojson", '{"a":', "[", "]")
write("number.geojson", '{"type":"LineString","coordinates":[[8.5,47.1],[8.6,4', "7", "]]}")
write("line.csv", "lat,lon\n47.1,8.5\n", "x", "\n47.2,8.6\n")
write("line.nmea", "$GPRMC,100000.00,A,4706.0000,N,00830.0000,E,0.0,0.0,010524,,,A*6B\r\n", "x",
      "\r\n")
write("line.plt", "Trailcast track\r\nDatum: WGS 84\r\n", "x", "\r\n")
gpx = '<?xml version="1.0"?><gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>'
write("text.gpx", gpx + '<trkpt lat="47.1" lon="8.5"><desc>', "x",
      '</desc></trkpt><trkpt lat="47.2" lon="8.6"/></trkseg></trk></gpx>')
write("attribute.gpx", gpx + '<trkpt lat="47.1" lon="8.5" x="', "x",
      '"/><trkpt lat="47.2" lon="8.6"/></trkseg></trk></gpx>')
write("nesting.gpx", gpx + "<extensions>", "<a>", "")
kml = '<?xml version="1.0"?><kml xmlns="http://www.opengis.net/kml/2.2"><Placemark><description>'
write("text.kml", kml, "x",
      "</description><LineString><coordinates>8.5,47.1 8.6,47.2</coordinates></LineString>"
      "</Placemark></kml>")
# A large normal file: a line of a million positions, its type after them.
with open(f"{folder}/large.geojson", "w") as out:
    out.write('{"type":"Feature","properties":{},"geometry":{"coordinates":[')
    out.write(",".join(f"[{8 + i * 1e-6:.6f},{47 + i * 1e-6:.6f},{i % 500}]" for i in range(1000000)))
    out.write('],"type":"LineString"}}')
PY
echo "readers' peak memory (aim: at most 64 MiB), hostile parts of $mib MiB:"
printf '  %-16s %6s %10s  %s\n' file status "peak MiB" "said"
for file in string.geojson nesting.geojson number.geojson large.geojson line.csv line.nmea \
  line.plt text.gpx attribute.gpx nesting.gpx text.kml; do
  said=$( { /usr/bin/time -f "peak %M" "$program" --ground-speed 100 "$dir/$file" >/dev/null; } 2>&1)
  status=$?
  peak=$(sed -n 's/^peak //p' <<<"$said" | tail -1)
  text=$(grep -v '^peak \|^Command exited' <<<"$said" | head -1 | sed "s|$dir/||" | cut -c1-70)
  printf '  %-16s %6s %10s  %s\n' "$file" "$status" "$(awk -v k="${peak:-0}" 'BEGIN { printf "%.1f", k / 1024 }')" "$text"
done
exit 0
