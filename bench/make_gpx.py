#!/usr/bin/env python3
"""Writes a GPX 1.1 track of N points (default 1,000,000) to the given path, laid out as GPS
devices and GPSBabel write it (a point over four lines, elevation and time), quickly."""
import datetime
import sys


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    start = datetime.datetime(2026, 5, 1, 8, 0, 0)
    with open(path, "w", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<gpx version="1.1" creator="Trailcast benchmark" '
                'xmlns="http://www.topografix.com/GPX/1/1">\n'
                '  <trk>\n    <name>bench</name>\n    <trkseg>\n')
        chunk = []
        for i in range(count):
            lat = 47.0 + (i % 100000) * 0.00001
            lon = 11.0 + (i % 70000) * 0.00001
            stamp = (start + datetime.timedelta(seconds=i)).strftime("%Y-%m-%dT%H:%M:%SZ")
            chunk.append(f'      <trkpt lat="{lat:.7f}" lon="{lon:.7f}">\n'
                         f'        <ele>{500 + i % 300}.5</ele>\n'
                         f'        <time>{stamp}</time>\n'
                         '      </trkpt>\n')
            if len(chunk) == 10000:
                f.write("".join(chunk))
                chunk.clear()
        f.write("".join(chunk))
        f.write("    </trkseg>\n  </trk>\n</gpx>\n")


if __name__ == "__main__":
    main()
