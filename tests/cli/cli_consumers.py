#!/usr/bin/env python3
"""trailcast-cli's standard sentences read by real consumers: gpsd (through gpsfake) and a TCP
client of its --tcp feed, gpsd reading that feed, GPSBabel reading a replay, pynmea2 reading the
fields by their places, and gpsd's first fix at the pace of the track.

Usage: cli_consumers.py PROGRAM TRACK [RUNNER...]
Every gpsd position report must have a fix and a UTC time that the track's sentences carry, and
its position, speed and course must be the sentences' own, within their texts' rounding; a TCP
client must receive exactly what standard output carries from its connection on.
"""
import csv
import io
import json
import math
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

from gpsfake_reports import gpsfake_reports, start_gpsd

PROGRAM, TRACK = sys.argv[1], sys.argv[2]
RUNNER = sys.argv[3:]
failures = []


def cli(*args, track=None):
    track = track or TRACK
    if RUNNER:  # under Wine the track is reached through drive Z:
        track = "Z:" + track.replace("/", "\\")
    return [*RUNNER, PROGRAM, *args, track]


def rmc_fixes(text):
    """time -> (lat, lon, knots, course) of every GPRMC of a standard stream."""
    fixes = {}
    for line in text.splitlines():
        f = line.split("*")[0].split(",")
        if f[0] != "$GPRMC":
            continue
        hh, mm, ss, d = f[1][0:2], f[1][2:4], float(f[1][4:]), f[9]
        stamp = f"20{d[4:6]}-{d[2:4]}-{d[0:2]}T{hh}:{mm}:{ss:06.3f}Z"

        def degrees(text, hemisphere):
            value = float(text)
            whole = math.floor(value / 100)
            result = whole + (value - whole * 100) / 60
            return -result if hemisphere in "SW" else result

        fixes[stamp] = (degrees(f[3], f[4]), degrees(f[5], f[6]), float(f[7]), float(f[8]))
    return fixes


def check_reports(name, reports, fixes):
    tpv = [r for r in reports if r.get("class") == "TPV"]
    # A device opened between the two sentences of a point first sees a GPGGA, whose time has no
    # date: gpsd reports that fix without a time. From the first dated report on, all count.
    while tpv and "time" not in tpv[0]:
        tpv.pop(0)
    if len(tpv) < 10:
        failures.append(f"{name}: only {len(tpv)} position reports")
    for r in tpv:
        fix = fixes.get(r.get("time"))
        if r.get("mode", 0) < 2 or fix is None:
            failures.append(f"{name}: no fix or not the track's time: {r}")
            continue
        lat, lon, knots, course = fix
        if abs(r["lat"] - lat) > 1e-6 or abs(r["lon"] - lon) > 1e-6:
            failures.append(f"{name}: position {r['lat']},{r['lon']} is not {lat},{lon}")
        if "speed" in r and abs(r["speed"] - knots * 1852 / 3600) > 0.01:
            failures.append(f"{name}: speed {r['speed']} m/s is not {knots} knots")
        if "track" in r and abs(r["track"] - course) > 0.01:
            failures.append(f"{name}: track {r['track']} is not {course}")
    print(f"{name}: {len(tpv)} position reports checked")


def gpsfake():
    """gpsd through gpsfake on a small track across the equator, the prime meridian and midnight:
    gpsfake plays a log at a fixed pace, so a short one keeps the test quick."""
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "consumers.plt")
    standard = subprocess.run([PROGRAM, "--sentences", "standard", "--utc-offset", "+00:00",
                               fixture], capture_output=True, check=True).stdout.decode()
    reports = gpsfake_reports(standard, timeout=120)
    check_reports("gpsfake", reports, rmc_fixes(standard))


def tcp_feed(name="--tcp", replay=("--utc-offset", "+00:00"), track=None):
    # Paced, so a client that connects after the start sees the stream from the middle on.
    proc = subprocess.Popen(cli("--sentences", "standard", *replay, "--speed", "200", "--tcp", "0",
                                "--stdout", track=track),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    port = None
    deadline = time.time() + 30
    while port is None and time.time() < deadline:
        line = proc.stderr.readline().decode()
        m = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
        if m:
            port = int(m.group(1))
    if port is None:
        proc.kill()
        failures.append(f"{name}: no port reported")
        return
    time.sleep(0.3)
    client = socket.create_connection(("127.0.0.1", port), timeout=30)
    received = b""
    gpsd = None
    if not RUNNER:
        gpsd, gpsd_port = start_gpsd(f"tcp://127.0.0.1:{port}")
        # gpsd's greeting, the device and enough position reports; the run goes on for seconds.
        watch = subprocess.Popen(["gpspipe", "-w", "-n", "40", f"127.0.0.1:{gpsd_port}"],
                                 stdout=subprocess.PIPE, text=True)
    while True:
        chunk = client.recv(65536)
        if not chunk:
            break
        received += chunk
    out, _ = proc.communicate(timeout=60)
    if proc.returncode != 0:
        failures.append(f"{name}: exit {proc.returncode}")
    if not received or not out.endswith(received) or not received.startswith(b"$"):
        failures.append(f"{name}: the client's {len(received)} bytes are not the end of standard "
                        f"output's {len(out)}")
    else:
        print(f"{name}: a client received the last {len(received)} of {len(out)} bytes exactly")
    if gpsd:
        try:
            reports, _ = watch.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            watch.kill()
            reports, _ = watch.communicate()
        gpsd.terminate()
        gpsd.wait()
        check_reports(f"gpsd over {name}", [json.loads(l) for l in reports.splitlines()
                                           if l.startswith("{")], rmc_fixes(out.decode()))


def looped():
    """Three passes: every later pass goes on in time, so the fixes never go back."""
    text = subprocess.run(cli("--sentences", "standard", "--utc-offset", "+00:00", "--loop", "3"),
                          capture_output=True, check=True).stdout.decode()
    stamps = list(rmc_fixes_in_order(text))
    once = len(rmc_fixes(standard))
    if len(stamps) != 3 * once:
        failures.append(f"--loop 3: {len(stamps)} fixes, not 3 x {once}")
    if any(b <= a for a, b in zip(stamps, stamps[1:])):
        failures.append("--loop 3: time goes back between fixes")
    print(f"--loop 3: {len(stamps)} fixes, their times always move on")


def rmc_fixes_in_order(text):
    for line in text.splitlines():
        f = line.split(",")
        if f[0] == "$GPRMC":
            d = f[9]
            yield f"20{d[4:6]}{d[2:4]}{d[0:2]}{f[1]}"


def track_points():
    """(lat, lon) of every point of the track, in order."""
    points = []
    with open(TRACK, newline="") as track:
        for line in track.read().split("\r\n")[6:]:
            f = line.split(",")
            if len(f) > 1 and f[0] and f[1]:
                points.append((float(f[0]), float(f[1])))
    return points


def gpsbabel(standard):
    """GPSBabel reads one fix per cycle: every point of the track, each with its own position
    and time (a cycle ordered as receivers order theirs is read whole, not one fix late)."""
    with tempfile.NamedTemporaryFile("w", suffix=".nmea", delete=False) as log:
        log.write(standard)
    try:
        run = subprocess.run(["gpsbabel", "-t", "-i", "nmea", "-f", log.name, "-o", "unicsv,utc=0",
                              "-F", "-"], capture_output=True, text=True, timeout=120)
    finally:
        os.unlink(log.name)
    if run.returncode != 0:
        failures.append(f"gpsbabel: exit {run.returncode}: {run.stderr}")
        return
    fixes = rmc_fixes(standard)
    rows = list(csv.DictReader(io.StringIO(run.stdout)))
    points = track_points()
    if len(rows) != len(points):
        failures.append(f"gpsbabel: {len(rows)} fixes read from a track of {len(points)} points")
    wrong = 0
    for row, (lat, lon) in zip(rows, points):
        stamp = f"{row['Date'].replace('/', '-')}T{row['Time']}"
        fix = [v for k, v in fixes.items() if k.startswith(stamp[:19])]
        if (abs(float(row["Latitude"]) - lat) > 1e-5 or abs(float(row["Longitude"]) - lon) > 1e-5
                or not fix or abs(fix[0][0] - lat) > 1e-5):
            wrong += 1
            if wrong <= 5:
                failures.append(f"gpsbabel: {row} is not the point {lat},{lon} of its time")
    print(f"gpsbabel: {len(rows) - wrong} of {len(rows)} fixes right")


def pynmea2_by_place(standard):
    """pynmea2 splits degrees from minutes by the field's places (two digits of latitude, three
    of longitude): every position must be the track's own."""
    try:
        import pynmea2
    except ImportError:  # a Python of its own on the path: Debian's package is beside it
        sys.path.append("/usr/lib/python3/dist-packages")
        import pynmea2
    points = track_points()
    read = []
    for line in standard.splitlines():
        message = pynmea2.parse(line, check=True)
        if isinstance(message, pynmea2.types.talker.RMC):
            read.append((message.latitude, message.longitude))
    if len(read) != len(points):
        failures.append(f"pynmea2: {len(read)} GPRMC for {len(points)} points")
    bad = [(r, p) for r, p in zip(read, points)
           if abs(r[0] - p[0]) > 1e-5 or abs(r[1] - p[1]) > 1e-5]
    for r, p in bad[:5]:
        failures.append(f"pynmea2: read {r}, the track has {p}")
    print(f"pynmea2: {len(read) - len(bad)} of {len(read)} positions read right")


def first_fix_gpsd():
    """At --speed 1 gpsd has a fix at once, not after the track's first interval (5 s here):
    the track comes through a FIFO only once gpsd is connected to the --tcp feed."""
    tmp = tempfile.mkdtemp()
    fifo = os.path.join(tmp, "track.plt")
    os.mkfifo(fifo)
    lines = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n" + "".join(
        f"47.{2692 + i},11.{4042 + i},0,1500,{46221.5 + 5 * i / 86400:.10f},,\r\n"
        for i in range(4))
    proc = subprocess.Popen([PROGRAM, fifo, "--sentences", "standard", "--utc-offset", "+00:00",
                             "--speed", "1", "--quiet", "--tcp", "0"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    gpsd = watch = None
    try:
        m = re.search(r"listening on 127\.0\.0\.1:(\d+)", proc.stderr.readline().decode())
        if not m:
            failures.append("first fix: no port reported")
            return
        gpsd, gpsd_port = start_gpsd(f"tcp://127.0.0.1:{m.group(1)}")
        watch = subprocess.Popen(["gpspipe", "-w", f"127.0.0.1:{gpsd_port}"],
                                 stdout=subprocess.PIPE, text=True)
        if watch.stdout.readline() == "":  # gpsd's greeting: it is up and has the device
            failures.append("first fix: gpsd did not answer")
            return
        time.sleep(1)
        # No fix at all must not hang the test: gpspipe is ended after a generous while.
        watchdog = threading.Timer(30, watch.kill)
        watchdog.start()
        started = time.monotonic()
        with open(fifo, "w", newline="") as track:
            track.write(lines)
        waited = None
        for line in watch.stdout:
            report = json.loads(line)
            if report.get("class") == "TPV" and report.get("mode", 0) >= 2:
                waited = time.monotonic() - started
                break
        watchdog.cancel()
        if waited is None or waited > 2.5:
            failures.append(f"first fix: gpsd had its first fix after {waited} s")
        else:
            print(f"first fix: gpsd had a fix {waited * 1000:.0f} ms after the track came")
    finally:
        for p in (watch, gpsd, proc):
            if p:
                p.kill()
                p.wait()
        os.unlink(fifo)
        os.rmdir(tmp)


standard = subprocess.run(cli("--sentences", "standard", "--utc-offset", "+00:00"),
                          capture_output=True, check=True).stdout.decode()
looped()
gpsbabel(standard)
pynmea2_by_place(standard)
if not RUNNER:
    gpsfake()
    first_fix_gpsd()
tcp_feed()

# A planned route (GPX, no times) driven at 10 knots with a fix every second: gpsd follows it with
# a fix and a UTC time in every report.
with tempfile.TemporaryDirectory() as folder:
    route = os.path.join(folder, "route.gpx")
    with open(route, "w", encoding="utf-8") as gpx:
        gpx.write('<?xml version="1.0"?>\n<gpx version="1.1" creator="test" '
                  'xmlns="http://www.topografix.com/GPX/1/1"><rte><name>harbour</name>'
                  '<rtept lat="54.3200" lon="10.1400"/><rtept lat="54.3290" lon="10.1400"/>'
                  '<rtept lat="54.3290" lon="10.1550"/></rte></gpx>\n')
    tcp_feed("a GPX route over --tcp", ("--ground-speed", "10kn", "--rate", "1"), route)
for failure in failures[:20]:
    print("FAIL:", failure)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
