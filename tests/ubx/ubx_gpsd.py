#!/usr/bin/env python3
"""gpsd reads the UBX frames of a short track's fixes, and the NMEA sentences (GGA, GSA, GSV,
RMC) of the same fixes, each on a loopback TCP port of its own, and reports the same fixes and
sky from both: time, mode, position, both heights, speed, course, the satellites and the
dilutions, each to the coarser stream's resolution; and the fixes are the track's.

Usage: ubx_gpsd.py UBX_ENCODE FIXTURE_DIR"""
import datetime
import json
import os
import queue
import socket
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
from gpsfake_reports import start_gpsd  # noqa: E402

ENCODER = sys.argv[1] if len(sys.argv) > 1 else None
FIXTURES = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.abspath(__file__))
WAIT = 30  # seconds for any one report gpsd owes
METRES_PER_FOOT = 0.3048
MPS_PER_KNOT = 1852 / 3600


def track_points(name):
    """The fixture's points: (latitude, longitude, altitude in metres, ISO time, lost)."""
    points = []
    with open(os.path.join(FIXTURES, name)) as f:
        for line in f:
            fields = line.split()
            whole, _, fraction = fields[3].partition(".")
            points.append((float(fields[0]), float(fields[1]), float(fields[2]) * METRES_PER_FOOT,
                           f"{whole}.{(fraction + '000')[:3]}Z",
                           len(fields) > 4 and fields[4] == "lost"))
    return points


def epochs(name, stream, messages=None):
    """The encoder's bytes of each epoch of the track: stream 0 UBX (the default messages or
    those listed), 1 NMEA."""
    run = subprocess.run([ENCODER, os.path.join(FIXTURES, name)] + ([messages] if messages else []),
                         capture_output=True, text=True, check=True)
    return [bytes.fromhex(line.split()[stream]) for line in run.stdout.splitlines()]


def gpsd_reports(chunks, located):
    """What gpsd reports of `chunks` sent one after the other from a TCP source: every TPV and
    SKY. Each chunk is sent once gpsd has told the sky of the one before; the reports are read
    until `located` epochs have had their TPV with a course (gpsd reports an NMEA epoch at GGA,
    and again with RMC's speed and course)."""
    server = socket.create_server(("127.0.0.1", 0))
    server.settimeout(WAIT)
    gpsd, port = start_gpsd(f"tcp://127.0.0.1:{server.getsockname()[1]}")
    pipe = subprocess.Popen(["gpspipe", "-w", f"127.0.0.1:{port}"], stdout=subprocess.PIPE,
                            text=True)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in pipe.stdout],
                     daemon=True).start()
    reports = []

    def next_report():
        try:
            report = json.loads(lines.get(timeout=WAIT))
        except queue.Empty:
            raise AssertionError(f"gpsd reported nothing more in {WAIT} s after: "
                                 + "\n".join(json.dumps(r) for r in reports[-6:])) from None
        if report["class"] in ("TPV", "SKY"):
            reports.append(report)
        return report

    try:
        while next_report()["class"] != "WATCH":
            pass
        source, _ = server.accept()
        with source:
            for chunk in chunks:
                skies = sum(r["class"] == "SKY" for r in reports)
                source.sendall(chunk)
                while sum(r["class"] == "SKY" for r in reports) == skies:
                    next_report()
            while len({r.get("time") for r in reports
                       if r["class"] == "TPV" and "track" in r}) < located:
                next_report()
    finally:
        pipe.kill()
        pipe.wait()
        pipe.stdout.close()
        gpsd.kill()
        gpsd.wait()
        server.close()
    return reports


def moment_of(time):
    return datetime.datetime.fromisoformat(time.replace("Z", "+00:00"))


def iso(moment):
    """A moment as gpsd writes it, to the millisecond."""
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + f"{moment.microsecond // 1000:03d}Z"


def unrolled(time):
    """gpsd's time of an NMEA report as the sentences told it. RMC's year has two digits, and
    gpsd takes a date long before its own release for a receiver's GPS week rollover and moves
    it 1024 weeks on (2016 becomes 2036); UBX's four-digit year it takes as it is."""
    moment = moment_of(time)
    if moment > datetime.datetime.now(datetime.timezone.utc):
        moment -= datetime.timedelta(weeks=1024)
    return iso(moment)


def fixes_by_time(reports, times=lambda time: time):
    """The last TPV of each time (gpsd may report an epoch twice as its sentences come)."""
    return {times(r["time"]): r for r in reports if r["class"] == "TPV" and "time" in r}


def skies(reports):
    """The SKYs that tell something, each distinct one once in the order they came: what the
    satellites and dilutions were."""
    seen = []
    for r in reports:
        if r["class"] != "SKY" or "satellites" not in r:
            continue
        sky = (r.get("uSat"), r.get("nSat"), r.get("pdop"), r.get("hdop"), r.get("vdop"),
               tuple((s["PRN"], s["el"], s["az"], s["ss"], s["used"]) for s in r["satellites"]))
        if not seen or seen[-1] != sky:
            seen.append(sky)
    return seen


class GpsdReadsUbxAsNmea(unittest.TestCase):
    def check_track(self, name):
        points = track_points(name)
        located = sum(not lost for *_, lost in points)
        ubx = gpsd_reports(epochs(name, 0), located)
        nmea = gpsd_reports(epochs(name, 1), located)
        ubx_fixes, nmea_fixes = fixes_by_time(ubx), fixes_by_time(nmea, unrolled)
        for latitude, longitude, metres, time, lost in points:
            with self.subTest(track=name, time=time):
                u = ubx_fixes.get(time)
                self.assertIsNotNone(u, f"no TPV from UBX at {time}")
                if lost:
                    # A lost fix: mode 1 from UBX; the NMEA stream's cycle holds no fix either.
                    self.assertEqual(u["mode"], 1)
                    self.assertNotIn("lat", u)
                    n = nmea_fixes.get(time)
                    self.assertTrue(n is None or n["mode"] == 1, n)
                    continue
                n = nmea_fixes.get(time)
                self.assertIsNotNone(n, f"no TPV from NMEA at {time}")
                self.assertEqual(u["mode"], 3)
                self.assertEqual(n["mode"], 3)
                # The track's position: 1e-7 degrees in UBX, 1e-4 minutes in NMEA.
                self.assertAlmostEqual(u["lat"], latitude, delta=1e-7)
                self.assertAlmostEqual(u["lon"], longitude, delta=1e-7)
                self.assertAlmostEqual(n["lat"], latitude, delta=1e-6)
                self.assertAlmostEqual(n["lon"], longitude, delta=1e-6)
                # Both heights: mm in UBX, a decimetre in GGA. gpsd adds its geoid to GGA's
                # altitude; UBX sends the same sum.
                self.assertAlmostEqual(u["altMSL"], metres, delta=0.001)
                self.assertAlmostEqual(n["altMSL"], metres, delta=0.05)
                self.assertAlmostEqual(u["altHAE"], n["altHAE"], delta=0.052)
                self.assertAlmostEqual(u["altHAE"] - u["altMSL"], n["geoidSep"], delta=0.002)
                # Speed: mm/s against 1e-4 knots; course: 1e-5 degrees against RMC's three
                # significant digits (0.1 degrees below 100, 1 from there).
                self.assertAlmostEqual(u["speed"], n["speed"], delta=0.002)
                if n["speed"] > 0.1:
                    self.assertAlmostEqual(u["track"], n["track"],
                                           delta=0.051 if n["track"] < 100 else 0.501)
        # The sky: the same satellites, angles, signals, used flags and dilutions.
        self.assertEqual(skies(ubx), skies(nmea))
        # GDOP, TDOP and the east and north dilutions gpsd works out from GSV's angles, against
        # those NAV-DOP sends from the unrounded geometry.
        for u, n in zip((r for r in ubx if r["class"] == "SKY" and r.get("uSat")),
                        (r for r in nmea if r["class"] == "SKY" and r.get("uSat"))):
            for dop in ("gdop", "tdop", "xdop", "ydop"):
                self.assertAlmostEqual(u[dop], n[dop], delta=0.015, msg=dop)

    def check_time_of_week(self, name):
        # NAV-SAT carries only the GPS time of week; gpsd dates its SKY from it, NAV-SOL's week
        # and its own idea of the leap seconds, 18, not knowing them from this stream. So its SKY
        # is the epoch's time where 18 is right (2017 on) and a second early before, where GPS
        # time was 17 s ahead of UTC and the time of week says so.
        points = track_points(name)
        reports = gpsd_reports(epochs(name, 0, "NAV-SOL,NAV-SAT"), 0)
        times = [r["time"] for r in reports if r["class"] == "SKY"]
        early = datetime.timedelta(seconds=1)
        self.assertEqual(times, [iso(moment_of(time) - (early if time < "2017" else 0 * early))
                                 for *_, time, _ in points])

    def test_time_of_week_and_week(self):
        self.check_time_of_week("track.txt")
        self.check_time_of_week("track-south.txt")

    def test_a_track_with_an_outage(self):
        self.check_track("track.txt")

    def test_southern_and_western_across_a_leap_second(self):
        self.check_track("track-south.txt")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
