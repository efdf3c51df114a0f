#!/usr/bin/env python3
"""A receiver's whole cycle (--sentences full) as real consumers read it, against a sky computed
on its own (tests/sky/nominal_sky.py).

Usage: cli_receiver.py SOURCE_ROOT PROGRAM [RUNNER...]
A track of a few places and moments drawn at random (seeded) is replayed in full: every sentence
must be accepted by pynmea2 (checksum included) and be at most 82 characters; every cycle's GSV and
GSA must carry the nominal sky of its fix (the satellites in view, elevation and azimuth within a
degree, the used ones, the dilutions within 2 %); gpsd, fed the replay through gpsfake, must report
the same sky in its SKY reports. Bad values of the new options end with status 1, a message naming
the option and nothing sent.
"""
import datetime
import math
import os
import random
import subprocess
import sys
import tempfile

ROOT, PROGRAM = sys.argv[1], sys.argv[2]
RUNNER = sys.argv[3:]
sys.path.insert(0, os.path.join(ROOT, "tests", "sky"))
import nominal_sky  # noqa: E402
from gpsfake_reports import gpsfake_reports  # noqa: E402

try:
    import pynmea2
except ImportError:  # a Python of its own on the path: Debian's package is beside it
    sys.path.append("/usr/lib/python3/dist-packages")
    import pynmea2

failures = []
DAY_ZERO = datetime.datetime(1899, 12, 30)


def native(path):
    return "Z:" + path.replace("/", "\\") if RUNNER else path


def run(*args):
    return subprocess.run([*RUNNER, PROGRAM, *args], capture_output=True, timeout=300)


def write_track(path, seed, places=6, fixes=5):
    """Runs of `fixes` points a second apart at random places and moments (none of them in the
    repository), each run a place of its own."""
    rng = random.Random(seed)
    lines = ["Track of random places", "WGS 84", "Reserved 2", "Reserved 3",
             "0,2,255,random,0", "0"]
    for _ in range(places):
        lat, lon = math.degrees(math.asin(rng.uniform(-1, 1))), rng.uniform(-180, 180)
        feet = rng.uniform(0, 30000)
        start = datetime.datetime(1990, 1, 1) + datetime.timedelta(
            seconds=rng.uniform(0, 60 * 365.25 * 86400))
        for i in range(fixes):
            moment = start + datetime.timedelta(seconds=i)
            day = (moment - DAY_ZERO) / datetime.timedelta(days=1)
            lines.append(f"{lat + i * 1e-5:.7f},{lon:.7f},0,{feet:.1f},{day:.10f},,")
    with open(path, "w", newline="") as track:
        track.write("\r\n".join(lines) + "\r\n")


def degrees(text, hemisphere):
    value = float(text)
    whole = math.floor(value / 100)
    result = whole + (value - whole * 100) / 60
    return -result if hemisphere in "SW" else result


def cycles_of(text):
    """Each cycle's sentences as field lists, a cycle starting at its GGA."""
    cycles = []
    for line in text.splitlines():
        fields = line.split("*")[0].split(",")
        if fields[0].endswith("GGA"):
            cycles.append([])
        cycles[-1].append(fields)
    return cycles


def fix_sky(cycle, mask):
    """The nominal sky at the fix a cycle tells: GGA's place and altitude, ZDA's UTC moment."""
    gga = next(f for f in cycle if f[0].endswith("GGA"))
    zda = next(f for f in cycle if f[0].endswith("ZDA"))
    lat, lon = degrees(gga[2], gga[3]), degrees(gga[4], gga[5])
    metres = float(gga[9]) if gga[9] else 0.0
    moment = datetime.datetime(int(zda[4]), int(zda[3]), int(zda[2]), int(zda[1][0:2]),
                               int(zda[1][2:4])) + datetime.timedelta(seconds=float(zda[1][4:]))
    day = (moment - DAY_ZERO) / datetime.timedelta(days=1)
    return nominal_sky.sky(lat, lon, metres, day, mask)


def near_angle(a, b, tolerance=1.0):
    return abs((a - b + 180) % 360 - 180) <= tolerance


def same_sky(what, satellites, dops, in_view, expected_dops):
    """satellites: [(prn, el, az, used)] as read; dops: (pdop, hdop, vdop) as read."""
    wrong = []
    if [s[0] for s in satellites] != [s[0] for s in in_view]:
        wrong.append(f"satellites {[s[0] for s in satellites]}, not {[s[0] for s in in_view]}")
    else:
        for (prn, el, az, used), (_, el0, az0, _, used0) in zip(satellites, in_view):
            if abs(el - el0) > 1 or not near_angle(az, az0) or used != used0:
                wrong.append(f"PRN {prn}: {el} {az} {used}, not {el0:.2f} {az0:.2f} {used0}")
    if expected_dops is None or dops is None:
        if expected_dops != dops:
            wrong.append(f"dilutions {dops}, not {expected_dops}")
    else:
        for name, got, want in zip(("PDOP", "HDOP", "VDOP"), dops, expected_dops):
            if abs(got - want) > 0.02 * want:
                wrong.append(f"{name} {got}, not {want:.3f}")
    for w in wrong[:3]:
        failures.append(f"{what}: {w}")
    return not wrong


def check_sentences(text, talker, mask):
    """pynmea2 takes every sentence; each cycle tells the nominal sky of its fix."""
    count = 0
    for line in text.splitlines():
        count += 1
        if len(line) > 82:
            failures.append(f"longer than 82 characters: {line}")
        try:
            message = pynmea2.parse(line, check=True)
            if not line.startswith("$" + talker):
                failures.append(f"not the talker {talker}: {line}")
            if isinstance(message, (pynmea2.types.talker.GGA, pynmea2.types.talker.RMC,
                                    pynmea2.types.talker.GLL)):
                message.latitude, message.longitude  # the fields convert
            if isinstance(message, pynmea2.types.talker.ZDA):
                message.datetime
        except (pynmea2.ParseError, ValueError, AttributeError) as e:
            failures.append(f"pynmea2 refuses {line!r}: {e}")
    checked = 0
    for cycle in cycles_of(text):
        names = [f[0][3:] for f in cycle]
        gsv_count = names.count("GSV")
        expected = ["GGA", "GSA"] + ["GSV"] * gsv_count + ["RMC", "VTG", "GLL", "ZDA"]
        if names != expected or gsv_count == 0:
            failures.append(f"cycle {names}")
            continue
        in_view, dops = fix_sky(cycle, mask)
        gsa = next(f for f in cycle if f[0].endswith("GSA"))
        used = {int(p) for p in gsa[3:15] if p}
        satellites = []
        for gsv in (f for f in cycle if f[0].endswith("GSV")):
            if int(gsv[3]) != len(in_view) or int(gsv[1]) != gsv_count:
                failures.append(f"GSV counts {gsv[1:4]} for {len(in_view)} in view")
            for k in range(4, len(gsv) - 3, 4):
                satellites.append((int(gsv[k]), int(gsv[k + 1]), int(gsv[k + 2]),
                                   int(gsv[k]) in used))
        read_dops = tuple(float(d) for d in gsa[15:18]) if gsa[15] else None
        gga = next(f for f in cycle if f[0].endswith("GGA"))
        if int(gga[7]) != sum(1 for s in in_view if s[4]) or (
                dops and abs(float(gga[8]) - dops[1]) > 0.02 * dops[1]):
            failures.append(f"GGA count and HDOP {gga[7:9]} for {len(used)} used, {dops}")
        checked += same_sky(f"GSV/GSA of {gga[1]}", satellites, read_dops, in_view, dops)
    print(f"{talker}, mask {mask}: {count} sentences taken by pynmea2; {checked} cycles carry "
          "the nominal sky")
    return checked


def gpsd_sky(text, mask):
    """gpsd, fed the replay through gpsfake, reports each fix's sky: its SKY reports must be the
    nominal sky of one of the replay's fixes."""
    skies = [fix_sky(cycle, mask) for cycle in cycles_of(text)]
    reports = gpsfake_reports(text, timeout=240)
    sky_reports = [r for r in reports if r.get("class") == "SKY" and r.get("satellites")]
    matched = 0
    for report in sky_reports:
        satellites = [(s["PRN"], s.get("el"), s.get("az"), s.get("used"))
                      for s in report["satellites"]]
        dops = (report.get("pdop"), report.get("hdop"), report.get("vdop"))
        # gpsd lists them in its own order; the comparison takes ours, highest first.
        best = None
        for in_view, expected in skies:
            order = {s[0]: i for i, s in enumerate(in_view)}
            if sorted(s[0] for s in satellites) != sorted(order):
                continue
            ordered = sorted(satellites, key=lambda s: order[s[0]])
            if all(abs(a - b) <= 1 and near_angle(c, d) and u == used0
                   for (_, a, c, u), (_, b, d, _, used0) in zip(ordered, in_view)) and (
                    None not in dops and all(abs(g - w) <= 0.02 * w
                                             for g, w in zip(dops, expected))):
                best = True
                break
        if best:
            matched += 1
        elif len(failures) < 10:
            failures.append(f"gpsd SKY matches no fix's nominal sky: {report}")
    tpv = [r for r in reports if r.get("class") == "TPV"]
    if len(sky_reports) < len(skies) // 2 or matched != len(sky_reports):
        failures.append(f"gpsd: {matched} of {len(sky_reports)} SKY reports match, "
                        f"for {len(skies)} fixes")
    if not tpv or any(r.get("mode", 0) != 3 for r in tpv if "time" in r):
        failures.append(f"gpsd: not every dated position report has a 3D fix: "
                        f"{[r.get('mode') for r in tpv]}")
    print(f"gpsd: {matched} SKY reports, each the nominal sky of a fix; {len(tpv)} position "
          "reports in 3D")


def bad_options(track):
    cases = [(["--sentences", "full", "--mask", "61"], "--mask"),
             (["--sentences", "full", "--mask", "-1"], "--mask"),
             (["--sentences", "full", "--mask", "nan"], "--mask"),
             (["--sentences", "GGA,XYZ"], "--sentences"),
             (["--sentences", "GGA,,RMC"], "--sentences"),
             (["--sentences", "full", "--talker", "GL"], "--talker"),
             # the moving map's form has no talker
             (["--talker", "GN"], "--talker")]
    for arguments, option in cases:
        result = run(*arguments, native(track))
        message = result.stderr.decode()
        if result.returncode != 1 or result.stdout or not message.startswith(option):
            failures.append(f"{' '.join(arguments)}: exit {result.returncode}, "
                            f"{len(result.stdout)} bytes sent, {message!r}")
    print("bad values of --mask, --sentences and --talker: refused, nothing sent")


with tempfile.TemporaryDirectory() as folder:
    track = os.path.join(folder, "random.plt")
    write_track(track, seed=1914)
    for talker, mask in (("GP", 5), ("GN", 15)):
        result = run("--sentences", "full", "--talker", talker, "--mask", str(mask),
                     "--utc-offset", "+00:00", native(track))
        if result.returncode != 0:
            failures.append(f"full replay: exit {result.returncode}: {result.stderr!r}")
            continue
        text = result.stdout.decode()
        if not text.endswith("\r\n"):
            failures.append("full replay: lines do not end in CR LF")
        check_sentences(text, talker, mask)
        if not RUNNER and talker == "GP":
            gpsd_sky(text, mask)
    bad_options(track)

for failure in failures[:20]:
    print("FAIL:", failure)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
