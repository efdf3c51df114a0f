#!/usr/bin/env python3
"""Writes one synthetic track of N points (default 1,000,000) in every format the replay reads,
for the comparison with GPSBabel: FOLDER/versus-N.plt, .gpx, .kml, .geojson, .csv and .nmea.
GPSBabel reads the CSV file as unicsv, and so the track file's points too: it has no reader of
the track format under that name. Files already there are kept.

    make_formats.py FOLDER [N]

The points are those of make_gpx.py (a point a second from 2026-05-01 08:00:00 UTC, elevation
in metres); each file is laid out as its writers usually lay it out: the GPX file as
make_gpx.py writes it, the log and CSV file as bench_text_formats writes them (an RMC and a GGA a
second; lat,lon,ele,time), KML as a gx:Track (all <when>, then all <gx:coord>), GeoJSON as a
LineString Feature of a FeatureCollection (GPSBabel reads no bare Feature), its properties (with
coordTimes) before its geometry."""
import datetime
import os
import sys

START = datetime.datetime(2026, 5, 1, 8, 0, 0)
# The track format's day numbers count from here.
DAY_ZERO = datetime.datetime(1899, 12, 30)
CHUNK = 10000


def points(count):
    """(latitude, longitude, metres, moment) for each point."""
    for i in range(count):
        yield (47.0 + (i % 100000) * 0.00001, 11.0 + (i % 70000) * 0.00001, 500 + i % 300 + 0.5,
               START + datetime.timedelta(seconds=i))


def iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def xor_of(data):
    """The XOR of all bytes of data: an NMEA checksum, folded as one integer (a Python loop over
    the bytes of two million sentences would take half a minute)."""
    value, size = int.from_bytes(data, "little"), len(data)
    while size > 1:
        half = (size + 1) // 2
        value = (value & ((1 << (8 * half)) - 1)) ^ (value >> (8 * half))
        size = half
    return value


def sentence(body):
    return f"${body}*{xor_of(body.encode()):02X}\r\n"


def minutes(degrees, degree_digits):
    whole = int(degrees)
    return f"{whole:0{degree_digits}d}{(degrees - whole) * 60:07.4f}"


def plt_lines(count):
    yield ("Trailcast benchmark track\r\nDatum: WGS 84\r\nAltitude: feet\r\nName: bench\r\n"
           "-\r\n-\r\n")
    for lat, lon, metres, moment in points(count):
        day = (moment - DAY_ZERO) / datetime.timedelta(days=1)
        yield f"{lat:.7f},{lon:.7f},0,{metres / 0.3048:.4f},{day:.8f},,\r\n"


def gpx_lines(count):
    yield ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<gpx version="1.1" creator="Trailcast benchmark" '
           'xmlns="http://www.topografix.com/GPX/1/1">\n'
           '  <trk>\n    <name>bench</name>\n    <trkseg>\n')
    for lat, lon, metres, moment in points(count):
        yield (f'      <trkpt lat="{lat:.7f}" lon="{lon:.7f}">\n'
               f'        <ele>{metres:.1f}</ele>\n'
               f'        <time>{iso(moment)}</time>\n'
               '      </trkpt>\n')
    yield "    </trkseg>\n  </trk>\n</gpx>\n"


def kml_lines(count):
    yield ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<kml xmlns="http://www.opengis.net/kml/2.2" '
           'xmlns:gx="http://www.google.com/kml/ext/2.2">\n'
           "<Document>\n<Placemark>\n<name>bench</name>\n<gx:Track>\n")
    for _, _, _, moment in points(count):
        yield f"<when>{iso(moment)}</when>\n"
    for lat, lon, metres, _ in points(count):
        yield f"<gx:coord>{lon:.7f} {lat:.7f} {metres:.1f}</gx:coord>\n"
    yield "</gx:Track>\n</Placemark>\n</Document>\n</kml>\n"


def geojson_lines(count):
    yield ('{"type":"FeatureCollection","features":['
           '{"type":"Feature","properties":{"name":"bench","coordTimes":[')
    for i, (_, _, _, moment) in enumerate(points(count)):
        yield f'{"," if i else ""}"{iso(moment)}"'
    yield ']},"geometry":{"type":"LineString","coordinates":['
    for i, (lat, lon, metres, _) in enumerate(points(count)):
        yield f'{"," if i else ""}[{lon:.7f},{lat:.7f},{metres:.1f}]'
    yield "]}}]}\n"


def csv_lines(count):
    yield "lat,lon,ele,time\n"
    for lat, lon, metres, moment in points(count):
        yield f"{lat:.7f},{lon:.7f},{metres:.1f},{iso(moment)}\n"


def nmea_lines(count):
    for lat, lon, metres, moment in points(count):
        position = f"{minutes(lat, 2)},N,{minutes(lon, 3)},E"
        time = f"{moment:%H%M%S}.00"
        yield sentence(f"GPRMC,{time},A,{position},4.2,45.0,{moment:%d%m%y},,,A")
        yield sentence(f"GPGGA,{time},{position},1,08,0.9,{metres:.1f},M,47.0,M,,")


WRITERS = {"plt": plt_lines, "gpx": gpx_lines, "kml": kml_lines,
           "geojson": geojson_lines, "csv": csv_lines, "nmea": nmea_lines}


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    os.makedirs(folder, exist_ok=True)
    for extension, lines in WRITERS.items():
        path = os.path.join(folder, f"versus-{count}.{extension}")
        if os.path.exists(path):
            continue
        # Written apart and renamed, so that an interrupted run leaves no half file to be kept.
        with open(path + ".part", "w", newline="") as out:
            chunk = []
            for line in lines(count):
                chunk.append(line)
                if len(chunk) == CHUNK:
                    out.write("".join(chunk))
                    chunk.clear()
            out.write("".join(chunk))
        os.replace(path + ".part", path)


if __name__ == "__main__":
    main()
