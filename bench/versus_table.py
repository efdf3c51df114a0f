#!/usr/bin/env python3
"""The replay of every format beside GPSBabel, as one table: the same synthetic track of
VERSUS_POINTS points (default 1,000,000; bench/make_formats.py, kept in build/bench/) in each
format, replayed unpaced to /dev/null, and GPSBabel turning the same points in the same format
into NMEA sentences (`gpsbabel -i FORMAT -f FILE -o nmea,gpvtg=0,gpgsa=0 -F -`: RMC and GGA, as
the standard form sends them). One program at a time, on one core (CPU, default 0, when taskset
is there: this machine's cores differ in speed), the two programs in turn, RUNS times each
(default 3); medians.
Absolute times move by half between runs on a shared machine, so the figure to read is the
ratio, GPSBabel's time over ours, taken in the same minutes. Peak memory is the maximum resident
set size (/usr/bin/time %M), ours and GPSBabel's.

    versus_table.py [PROGRAM]   (default build/linux/bin/trailcast-cli)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
POINTS = int(os.environ.get("VERSUS_POINTS", "1000000"))
RUNS = int(os.environ.get("RUNS", "3"))
FOLDER = os.path.join(ROOT, "build", "bench")
PIN = ["taskset", "-c", os.environ.get("CPU", "0")] if shutil.which("taskset") else []
OURS = ["--now", "2026-12-14 12:00:00", "--quiet"]
# The track format's times are local: UTC named, as the other formats' are.
ZONE = {"plt": ["--utc-offset", "+00:00"]}

# GPSBabel's reading of each file. Its unicsv reads the CSV file's rows as waypoints unless told
# they are a track (-t), and the nmea writer writes RMC and GGA for track points only; its
# GeoJSON reader makes a LineString a route (without times or elevation), which is made a track.
BABEL = {
    "csv": ["-t", "-i", "unicsv", "-f", "{csv}"],
    "gpx": ["-i", "gpx", "-f", "{gpx}"],
    "kml": ["-i", "kml", "-f", "{kml}"],
    "nmea": ["-i", "nmea", "-f", "{nmea}"],
    "geojson": ["-i", "geojson", "-f", "{geojson}", "-x", "transform,trk=rte,del"],
}

# The nmea writer adds VTG and GSA where the points carry speed or the fix's satellites (as
# those of a log do): left out, so that it writes RMC and GGA for every input.
TO_NMEA = ["-o", "nmea,gpvtg=0,gpgsa=0", "-F", "-"]

# (job, our file and options, GPSBabel's counterpart, note, goal)
ROWS = [
    ("track format, standard", "plt", ["--sentences", "standard"], "csv",
     "GPSBabel: the same points as unicsv", ">= 3 M points/s"),
    ("GPX 1.1, standard", "gpx", ["--sentences", "standard"], "gpx", "", ">= 10x"),
    ("KML gx:Track, standard", "kml", ["--sentences", "standard"], "kml", "", ">= 10x"),
    ("CSV, standard", "csv", ["--sentences", "standard"], "csv", "", ">= 15x"),
    ("NMEA log, standard", "nmea", ["--sentences", "standard"], "nmea", "", ">= 50x"),
    ("GeoJSON coordTimes, standard", "geojson", ["--sentences", "standard"], "geojson",
     "GPSBabel reads no times from it", ">= 3x, <= 1.3x the track format's time"),
    ("track format, full", "plt", ["--sentences", "full"], None, "", ">= 1.5 M fixes/s"),
    ("GPX 1.1, full", "gpx", ["--sentences", "full"], "gpx", "", ">= 5x"),
    ("GeoJSON coordTimes, full", "geojson", ["--sentences", "full"], "geojson",
     "GPSBabel reads no times from it", ">= 1.5x"),
    ("track format, standard, --http 0", "plt", ["--sentences", "standard", "--http", "0"], None,
     "no page open; ratio: time over the run without --http", "<= 1.05x, < 16 MiB"),
]

NOT_HERE = [
    ("--http 0, one browser page open", "<= 2x the time without a page",
     "needs a browser on the page: not measured by this script"),
    ("TCP, 1,000 clients at --speed 20", "mean <= 2 ms late, <= 10 % of a core",
     "see build/linux/bin/bench_feeds (lateness and processor use, 1 and 100 clients)"),
]


def run(command, times_file):
    """Wall time in seconds and peak memory in KiB of one run, its output to /dev/null."""
    start = time.monotonic()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", times_file, *PIN, *command],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.monotonic() - start
    with open(times_file) as f:
        kib = int(f.read().split()[-1])
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with status {done.returncode}: "
                 f"{done.stderr.decode(errors='replace')[-500:]}")
    return seconds, kib


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def median_of(results):
    return statistics.median(s for s, _ in results), max(k for _, k in results)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "linux", "bin",
                                                                 "trailcast-cli")
    subprocess.run([sys.executable, os.path.join(HERE, "make_formats.py"), FOLDER, str(POINTS)],
                   check=True)
    files = {ext: os.path.join(FOLDER, f"versus-{POINTS}.{ext}")
             for ext in ("plt", "gpx", "kml", "csv", "nmea", "geojson")}
    babel_here = shutil.which("gpsbabel") is not None
    load_before = load()
    ours = {}
    babel = {}
    with tempfile.TemporaryDirectory() as scratch:
        times_file = os.path.join(scratch, "time.txt")
        for index, (job, ext, options, versus, _, _) in enumerate(ROWS):
            results = []
            for _ in range(RUNS):
                command = [program, *OURS, *ZONE.get(ext, []), *options, files[ext]]
                results.append(run(command, times_file))
                # GPSBabel's runs alternate with ours, once per file.
                if versus and babel_here and versus not in babel:
                    command = ["gpsbabel", *(a.format(**files) for a in BABEL[versus]), *TO_NMEA]
                    babel.setdefault(versus + "-runs", []).append(run(command, times_file))
            if versus and versus + "-runs" in babel:
                babel[versus] = median_of(babel.pop(versus + "-runs"))
            ours[index] = median_of(results)

    print(f"Every format beside GPSBabel: {POINTS:,} points, unpaced, to /dev/null, "
          f"median of {RUNS} runs each{', on CPU ' + PIN[2] if PIN else ''}; "
          f"load average {load_before} before, {load()} after, on {os.cpu_count()} cores")
    print("ratio: GPSBabel's time over ours (GPSBabel writing RMC and GGA)")
    header = ("job", "ours", "peak", "GPSBabel", "its peak", "ratio", "goal", "note")
    lines = []
    plain = ours[0][0]
    for index, (job, ext, options, versus, note, goal) in enumerate(ROWS):
        seconds, kib = ours[index]
        rate = f" ({POINTS / seconds / 1e6:.2f} M/s)"
        if versus and versus in babel:
            other, other_kib = babel[versus]
            cells = (f"{other:.2f} s", f"{other_kib / 1024:.0f} MiB", f"{other / seconds:.1f}x")
        elif "--http" in options:
            cells = ("", "", f"{seconds / plain:.2f}x")
        else:
            cells = ("", "", "")
        if ext == "geojson" and "standard" in options:
            note = f"{note}; {seconds / plain:.2f}x the track format's time"
        lines.append((job, f"{seconds:.2f} s{rate}", f"{kib / 1024:.1f} MiB", *cells, goal, note))
    for job, goal, note in NOT_HERE:
        lines.append((job, "", "", "", "", "", goal, note))
    widths = [max(len(row[i]) for row in [header, *lines]) for i in range(len(header))]
    for row in [header, *lines]:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    if not babel_here:
        print("gpsbabel is not installed: no ratios")


if __name__ == "__main__":
    main()
