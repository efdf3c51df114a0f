#!/usr/bin/env python3
"""Every option that moves or faults points acts the same on every input format.

Usage: cli_every_format.py PROGRAM [RUNNER...]
One track is written in the six formats the program reads (the track format, GPX, KML, GeoJSON,
CSV and an NMEA log), its places and times chosen so that every format holds them exactly. Each
option, and a few combinations, is run on each file: the sentences must be the same from every
format, and each option's own expectation must hold on them (an outage ends where it ends, a
dropout only leaves cycles out, a window keeps its span, a rate adds its fixes, a loop repeats).
"""
import datetime
import os
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
RUNNER = sys.argv[2:]
failures = []
DAY_ZERO = datetime.datetime(1899, 12, 30)
START = datetime.datetime(2024, 6, 15, 9, 30, 0)
POINTS = 40
STEP = 2  # seconds between points


def native(path):
    return "Z:" + path.replace("/", "\\") if RUNNER else path


def track():
    """(latitude, longitude, metres, moment): places whole in 1e-4 minutes of arc, altitudes whole
    in decimetres, a point every two seconds, speeds that vary. Each leg is a multiple of four
    of those units, so that the fixes --rate puts at quarters of it never fall on a rounding tie."""
    points = []
    lat_min, lon_min = 16.1574, 24.2560
    for i in range(POINTS):
        lat_min += 0.0012 + (i % 5) * 0.0004
        lon_min += 0.0020 + (i % 3) * 0.0004
        lat = 47 + round(lat_min, 4) / 60
        lon = 11 + round(lon_min, 4) / 60
        metres = round(458.2 + 0.4 * (i % 5), 1)
        points.append((lat, lon, metres, START + datetime.timedelta(seconds=STEP * i)))
    return points


def iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def write_plt(path, points):
    lines = ["Track of every format", "Datum: WGS 84", "Altitude: feet", "Name: every format",
             "Recorded every 2 seconds", "latitude,longitude,flag,altitude,day number,,"]
    for lat, lon, metres, moment in points:
        day = (moment - DAY_ZERO) / datetime.timedelta(days=1)
        lines.append(f"{lat:.12f},{lon:.12f},0,{metres / 0.3048:.10f},{day:.12f},,")
    return lines


def write_gpx(path, points):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">',
             "<trk><name>every format</name><trkseg>"]
    for lat, lon, metres, moment in points:
        lines.append(f'<trkpt lat="{lat:.12f}" lon="{lon:.12f}"><ele>{metres:.1f}</ele>'
                     f"<time>{iso(moment)}</time></trkpt>")
    lines.append("</trkseg></trk></gpx>")
    return lines


def write_kml(path, points):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<kml xmlns="http://www.opengis.net/kml/2.2" xmlns:gx="http://www.google.com/kml/ext/2.2">',
             "<Document><Placemark><name>every format</name><gx:Track>"]
    lines += [f"<when>{iso(p[3])}</when>" for p in points]
    lines += [f"<gx:coord>{lon:.12f} {lat:.12f} {metres:.1f}</gx:coord>"
              for lat, lon, metres, _ in points]
    lines.append("</gx:Track></Placemark></Document></kml>")
    return lines


def write_geojson(path, points):
    coordinates = ",".join(f"[{lon:.12f},{lat:.12f},{metres:.1f}]" for lat, lon, metres, _ in points)
    times = ",".join(f'"{iso(p[3])}"' for p in points)
    return ['{"type":"FeatureCollection","features":[{"type":"Feature",'
            f'"properties":{{"coordTimes":[{times}]}},'
            f'"geometry":{{"type":"LineString","coordinates":[{coordinates}]}}}}]}}']


def write_csv(path, points):
    lines = ["lat,lon,ele,time"]
    lines += [f"{lat:.12f},{lon:.12f},{metres:.1f},{iso(moment)}" for lat, lon, metres, moment in points]
    return lines


def run(*args):
    return subprocess.run([*RUNNER, PROGRAM, *args], capture_output=True, timeout=300)


FORMATS = {"plt": write_plt, "gpx": write_gpx, "kml": write_kml, "geojson": write_geojson,
           "csv": write_csv}
# The track format's times are local: the zone is named so that they are UTC as the others'.
EXTRA = {"plt": ["--utc-offset", "+00:00"]}


def write_all(folder):
    points = track()
    files = {}
    for name, write in FORMATS.items():
        path = os.path.join(folder, "track." + name)
        with open(path, "w", newline="") as out:
            out.write("\r\n".join(write(path, points)) + "\r\n")
        files[name] = path
    # The log is the track format's replay itself: its recorded speeds and courses are those
    # every other format's cycles compute.
    done = run("--sentences", "standard", *EXTRA["plt"], native(files["plt"]))
    files["nmea"] = os.path.join(folder, "track.nmea")
    with open(files["nmea"], "wb") as out:
        out.write(done.stdout)
    return points, files


def cycles(text):
    """(GGA fields, RMC fields) of each cycle."""
    gga, found = None, []
    for line in text.splitlines():
        fields = line.split("*")[0].split(",")
        if fields[0] == "$GPGGA":
            gga = fields
        elif fields[0] == "$GPRMC" and gga is not None:
            found.append((gga, fields))
            gga = None
    return found


def seconds_of(gga):
    t = gga[1]
    return int(t[0:2]) * 3600 + int(t[2:4]) * 60 + float(t[4:])


START_SECONDS = START.hour * 3600 + START.minute * 60


def check_outage(name, got, base, first, last):
    """Fixes from `first` to `last` seconds into the track are lost, standing at the last fix;
    every fix after it is the baseline's again."""
    if len(got) != len(base):
        return [f"{len(got)} cycles, not {len(base)}"]
    wrong = []
    for (gga, rmc), (gga0, rmc0) in zip(got, base):
        into = seconds_of(gga) - START_SECONDS
        lost = first <= into <= last
        if lost != (gga[6] == "0") or lost != (rmc[2] == "V"):
            wrong.append(f"+{into:g} s: quality {gga[6]}, status {rmc[2]}")
        elif not lost and (gga[2:6] != gga0[2:6] or rmc != rmc0):
            wrong.append(f"+{into:g} s after the outage is not the true fix: {rmc}")
    return wrong[:3]


def subset(got, base):
    return all(c in base for c in got) and got == sorted(got, key=base.index)


def expectations(base):
    """Each option's own expectation on the cycles, given the baseline's."""
    times = [seconds_of(g) - START_SECONDS for g, _ in base]
    return {
        "outage": lambda got: check_outage("outage", got, base, 10, 30),
        "dropout": lambda got: [] if subset(got, base) and 0 < len(got) < len(base)
        else [f"{len(got)} cycles, not a part of the {len(base)}"],
        "noise": lambda got: [] if len(got) == len(base) and
        [g[1] for g, _ in got] == [g[1] for g, _ in base] and
        sum(g[2:6] != g0[2:6] for (g, _), (g0, _) in zip(got, base)) > len(base) // 2
        else ["not every fix, or too few of them moved"],
        "window": lambda got: [] if got == [c for c, t in zip(base, times) if 20 <= t <= 60]
        else [f"{len(got)} cycles, not the span's"],
        "from": lambda got: [] if got == base[9:] else [f"{len(got)} cycles, not from the 10th"],
        "rate": lambda got: [] if len(got) == (len(base) - 1) * 2 * STEP + 1 and
        [g[1:6] for g, _ in got][::2 * STEP] == [g[1:6] for g, _ in base]
        else [f"{len(got)} cycles, not two a second with the recorded points among them"],
        "loop": lambda got: [] if len(got) == 2 * len(base) and
        [g[2:6] for g, _ in got] == [g[2:6] for g, _ in base] * 2
        else [f"{len(got)} cycles, not the track twice"],
        "ground-speed": lambda got: [] if len(got) == len(base) and
        got[0][0][1] == "080000.00" and all(float(r[7]) == 10 for _, r in got)
        else ["not driven at 10 kn from 08:00"],
        "outage+noise": lambda got: [] if len(got) == len(base) and
        all((g[6] == "0") == (10 <= seconds_of(g) - START_SECONDS <= 30) for g, _ in got)
        else ["the outage is not where it was asked"],
        "rate+outage": lambda got: [] if len(got) == (len(base) - 1) * STEP + 1 and
        all((g[6] == "0") == (10 <= seconds_of(g) - START_SECONDS <= 20) for g, _ in got)
        else ["the outage is not where it was asked"],
        "ground-speed+rate+dropout": lambda got: [] if 0 < len(got) and
        got == sorted(got, key=lambda c: seconds_of(c[0]))
        else ["no cycles, or out of order"],
    }


OPTIONS = {
    "outage": ["--outage", "+10..+30"],
    "dropout": ["--dropout", "0.3", "--seed", "5"],
    "noise": ["--noise", "3"],
    "window": ["--start-at", "+20", "--stop-at", "+60"],
    "from": ["--from", "10"],
    "rate": ["--rate", "2"],
    "loop": ["--loop", "2"],
    "ground-speed": ["--ground-speed", "10kn", "--start-time", "2024-06-15T08:00:00Z"],
    "outage+noise": ["--outage", "+10..+30", "--noise", "3"],
    "rate+outage": ["--rate", "1", "--outage", "+10..+20"],
    "ground-speed+rate+dropout": ["--ground-speed", "10kn", "--start-time",
                                  "2024-06-15T08:00:00Z", "--rate", "1", "--dropout", "0.2"],
}


def replay(files, name, options):
    extra = [] if "--ground-speed" in options else EXTRA.get(name, [])
    done = run("--sentences", "standard", *options, *extra, native(files[name]))
    if done.returncode != 0:
        failures.append(f"{name} {' '.join(options)}: exit {done.returncode}, said "
                        f"{done.stderr.decode(errors='replace').strip()!r}")
        return None
    return cycles(done.stdout.decode())


def main():
    with tempfile.TemporaryDirectory() as folder:
        points, files = write_all(folder)
        base = replay(files, "plt", [])
        if not base or len(base) != POINTS:
            print(f"the track format's replay gives {len(base or [])} cycles, not {POINTS}")
            return 1
        for name in files:
            if replay(files, name, []) != base:
                failures.append(f"{name}: not the track format's fixes")
        expect = expectations(base)
        for option, args in OPTIONS.items():
            results = {name: replay(files, name, args) for name in files}
            reference = results["plt"]
            for name, got in results.items():
                if got is None:
                    continue
                if got != reference:
                    first = next((i for i, (a, b) in enumerate(zip(got, reference)) if a != b),
                                 min(len(got), len(reference)))
                    failures.append(f"{option} on {name}: not the track format's cycles, from "
                                    f"cycle {first + 1} ({len(got)} against {len(reference)})")
                for wrong in expect[option](got):
                    failures.append(f"{option} on {name}: {wrong}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


sys.exit(main())
