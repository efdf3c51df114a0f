#!/usr/bin/env python3
"""Other tracks as AIS targets, read back by real decoders: gpsdecode from standard output, gpsd
from a TCP feed. Each target's reports lie on its track at their moments (within AIS's
resolution), come at the intervals its class and speed call for, and carry its MMSI, name and
type; the sentences are well formed; a target file that cannot be used is refused in words.

usage: cli_ais.py PROGRAM [RUNNER...]
"""
import datetime
import json
import math
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "cli"))
from gpsfake_reports import start_gpsd  # noqa: E402

PROGRAM = sys.argv[1]
RUNNER = sys.argv[2:]
failures = []
START = datetime.datetime(2024, 6, 15, 8, 0, 0, tzinfo=datetime.timezone.utc)
NM_PER_DEGREE = 60.0


def fail(text):
    failures.append(text)
    print("FAIL:", text)


def place(path):
    return "Z:" + path.replace("/", "\\") if RUNNER else path


def run(*args, **kwargs):
    return subprocess.run([*RUNNER, PROGRAM, *args], capture_output=True, text=True, timeout=120,
                          **kwargs)


def legs_track(lat, lon, legs, step, start):
    """Points every `step` s from (lat, lon): each leg (seconds, knots, course) in turn."""
    points, t = [(0.0, lat, lon)], 0.0
    for seconds, knots, course in legs:
        for _ in range(int(seconds / step)):
            nm = knots * step / 3600
            lat += nm * math.cos(math.radians(course)) / NM_PER_DEGREE
            lon += nm * math.sin(math.radians(course)) / NM_PER_DEGREE / math.cos(math.radians(lat))
            t += step
            points.append((t, lat, lon))
    return {"start": start, "points": points}


def write_csv(path, track):
    with open(path, "w") as f:
        f.write("lat,lon,time\n")
        for t, lat, lon in track["points"]:
            moment = track["start"] + datetime.timedelta(seconds=t)
            f.write(f"{lat:.7f},{lon:.7f},{moment:%Y-%m-%dT%H:%M:%SZ}\n")


def write_gpx(path, track, timed=True, name=None):
    with open(path, "w") as f:
        named = f"<name>{name}</name>" if name else ""
        f.write('<?xml version="1.0"?>\n<gpx version="1.1" creator="test" '
                f'xmlns="http://www.topografix.com/GPX/1/1"><trk>{named}<trkseg>\n')
        for t, lat, lon in track["points"]:
            moment = track["start"] + datetime.timedelta(seconds=t)
            when = f"<time>{moment:%Y-%m-%dT%H:%M:%SZ}</time>" if timed else ""
            f.write(f'<trkpt lat="{lat:.7f}" lon="{lon:.7f}">{when}</trkpt>\n')
        f.write("</trkseg></trk></gpx>\n")


def at(track, seconds):
    """The track's place `seconds` after its first point, between its points."""
    pts = track["points"]
    for (t0, a0, o0), (t1, a1, o1) in zip(pts, pts[1:]):
        if t0 <= seconds <= t1:
            f = (seconds - t0) / (t1 - t0)
            return a0 + f * (a1 - a0), o0 + f * (o1 - o0)
    return None


def metres(a, b):
    dy = (a[0] - b[0]) * 1852 * 60
    dx = (a[1] - b[1]) * 1852 * 60 * math.cos(math.radians(a[0]))
    return math.hypot(dx, dy)


def off_segment(p, a, b):
    """Metres from p to the segment a-b (flat, for lengths of metres)."""
    ax, ay = 0.0, 0.0
    scale = 1852 * 60
    bx, by = (b[1] - a[1]) * scale * math.cos(math.radians(a[0])), (b[0] - a[0]) * scale
    px, py = (p[1] - a[1]) * scale * math.cos(math.radians(a[0])), (p[0] - a[0]) * scale
    length = bx * bx + by * by
    f = 0 if length == 0 else max(0, min(1, ((px - ax) * bx + (py - ay) * by) / length))
    return math.hypot(px - f * bx, py - f * by)


def checksum_ok(line):
    body, _, given = line[1:].partition("*")
    value = 0
    for c in body:
        value ^= ord(c)
    return given == f"{value:02X}"


def split(stdout):
    """Standard output's AIS messages (their sentences) in order, each with the own ship's RMC
    time (seconds since START) of the cycle before it."""
    messages, sentences, own, paired_24 = [], [], None, False
    for line in stdout.splitlines():
        if line.startswith("$GPRMC"):
            hhmmss = line.split(",")[1]
            own = int(hhmmss[0:2]) * 3600 + int(hhmmss[2:4]) * 60 + float(hhmmss[4:]) - 8 * 3600
        elif line.startswith("!AI"):
            sentences.append(line)
            fields = line.split(",")
            if fields[1] != fields[2]:
                continue
            # A message 24's parts A and B (payloads "H") go out together; a decoder joins them
            # into one report.
            if fields[5].startswith("H") and paired_24:
                messages[-1][1].extend(sentences)
                paired_24 = False
            else:
                paired_24 = fields[5].startswith("H")
                messages.append((own, sentences))
            sentences = []
    return messages


def decode(messages):
    text = "".join(s + "\r\n" for _, group in messages for s in group)
    out = subprocess.run(["gpsdecode", "-j"], input=text, capture_output=True, text=True,
                         timeout=60).stdout
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


def well_formed(messages):
    """Each sentence within 82 characters with its CR LF, its checksum right; a message's
    sentences on one channel with one sequential id, the ids in turn; channels alternating."""
    channels, ids = [], []
    for _, group in messages:
        for s in group:
            if len(s) + 2 > 82 or not checksum_ok(s) or \
                    not re.match(r"^!AIVD[MO],\d,\d,\d?,[AB],[0-W`-w]+,[0-5]\*", s):
                fail(f"a sentence out of shape: {s}")
        fields = group[0].split(",")
        if any(g.split(",")[4] != fields[4] for g in group):
            fail(f"a message's sentences on two channels: {group}")
        channels.append(fields[4])
        if fields[1] != "1":
            ids.append(int(fields[3]))
            if any(g.split(",")[3] != fields[3] for g in group):
                fail(f"a message's sentences with different ids: {group}")
    if ids and ids != [i % 10 for i in range(ids[0], ids[0] + len(ids))]:
        fail(f"sequential ids not in turn: {ids}")
    if any(a == b for a, b in zip(channels, channels[1:])):
        fail(f"channels not alternating: {''.join(channels)[:80]}")


def check_target(name, reports, track, cls, knots_ranges):
    """Every position report on the track at its moment, at the intervals of its class."""
    moments = []
    for own, report in reports:
        if report["type"] not in (1, 18):
            continue
        # The report's moment lies within the own ship's second before its cycle; its whole
        # UTC second is the report's "second".
        whole = own if int(own) % 60 == report["second"] else own - 1
        a, b = at(track, whole), at(track, min(whole + 1, track["points"][-1][0]))
        if a is None or b is None:
            fail(f"{name}: a report at {whole} s, off its track's time")
            continue
        p = (report["lat"], report["lon"])
        if off_segment(p, a, b) > 0.5:
            fail(f"{name}: at {whole} s reported {p}, {off_segment(p, a, b):.2f} m off its track")
        moments.append((whole, report["speed"]))
    if len(moments) < 5:
        fail(f"{name}: only {len(moments)} position reports")
        return
    for (t0, s0), (t1, _) in zip(moments, moments[1:]):
        for begin, end, interval in knots_ranges:
            if begin <= t0 and t1 <= end and t1 - t0 != interval:
                fail(f"{name}: reports at {t0} s and {t1} s, not {interval} s apart")
    print(f"{name}: {len(moments)} position reports on the track at their intervals")


with tempfile.TemporaryDirectory() as folder:
    own = legs_track(54.30, 10.10, [(600, 10, 90)], 1, START)
    # On another day: the default puts its first point at own ship's first.
    ferry = legs_track(54.31, 10.12, [(300, 8, 0), (300, 20, 0)], 5,
                       START + datetime.timedelta(days=5, hours=4))
    yacht = legs_track(54.29, 10.11, [(600, 5, 45)], 10, START)
    own_file, ferry_file, yacht_file = (os.path.join(folder, n)
                                        for n in ("own.csv", "ferry.csv", "yacht.gpx"))
    write_csv(own_file, own)
    write_csv(ferry_file, ferry)
    write_gpx(yacht_file, yacht)

    args = ["--sentences", "standard", "--ais", place(ferry_file), "--ais-name", "Ferry One",
            "--ais-type", "60", "--ais", place(yacht_file), "--ais-class", "B", "--ais-mmsi",
            "211000002", place(own_file)]
    result = run(*args)
    if result.returncode != 0:
        fail(f"the replay with two targets: exit {result.returncode}: {result.stderr}")
    messages = split(result.stdout)
    well_formed(messages)
    decoded = decode(messages)
    if len(decoded) != len(messages):
        fail(f"gpsdecode read {len(decoded)} of {len(messages)} messages")
    pairs = list(zip([own for own, _ in messages], decoded))
    by_mmsi = {}
    for own_time, report in pairs:
        by_mmsi.setdefault(report["mmsi"], []).append((own_time, report))
    if sorted(by_mmsi) != [200000001, 211000002]:
        fail(f"MMSIs {sorted(by_mmsi)}")
    ferry_reports = by_mmsi.get(200000001, [])
    yacht_reports = by_mmsi.get(211000002, [])
    types = sorted({r["type"] for _, r in ferry_reports}), sorted({r["type"] for _, r in yacht_reports})
    if types != ([1, 5], [18, 24]):
        fail(f"message types {types}")
    statics = [r for _, r in ferry_reports if r["type"] == 5]
    if len(statics) != 2 or any(r["shipname"] != "FERRY ONE" or r["shiptype"] != 60 for r in statics):
        fail(f"the ferry's static data: {statics}")
    names = [r.get("shipname") for _, r in yacht_reports if r["type"] == 24 and "shipname" in r]
    if names != ["YACHT", "YACHT"]:
        fail(f"the yacht's names {names}")
    check_target("ferry (class A)", ferry_reports, ferry, "A", [(0, 290, 10), (320, 600, 6)])
    check_target("yacht (class B)", yacht_reports, yacht, "B", [(0, 600, 30)])
    speeds = [r["speed"] for t, r in ferry_reports if r["type"] == 1 and 20 < t < 280]
    if not speeds or any(abs(s - 8) > 0.15 for s in speeds):
        fail(f"the ferry's speeds at 8 kn: {speeds}")
    courses = [r["course"] for _, r in yacht_reports if r["type"] == 18]
    if any(abs(c - 45) > 0.2 for c in courses):
        fail(f"the yacht's courses: {courses}")
    print(f"{len(messages)} messages, every sentence well formed, read by gpsdecode")

    # By their recorded times the ferry, five days later, is never on the air; a yacht started
    # two minutes after own ship is on the air from then.
    late_yacht = dict(yacht, start=START + datetime.timedelta(seconds=120))
    write_gpx(yacht_file, late_yacht)
    result = run("--sentences", "standard", "--ais-time", "recorded", "--ais", place(ferry_file),
                 "--ais", place(yacht_file), place(own_file))
    recorded = list(zip([o for o, _ in split(result.stdout)], decode(split(result.stdout))))
    mmsis = {r["mmsi"] for _, r in recorded}
    first = min((o for o, r in recorded), default=None)
    if result.returncode != 0 or mmsis != {200000002} or first is None or first < 120:
        fail(f"--ais-time recorded: exit {result.returncode}, MMSIs {mmsis}, first at {first}")
    else:
        print(f"--ais-time recorded: only the yacht, from {first} s on")
    write_gpx(yacht_file, yacht)

    # gpsd reading a TCP feed reports every target.
    proc = subprocess.Popen([*RUNNER, PROGRAM, *args[:-1], "--speed", "30", "--tcp", "0",
                             place(own_file)], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    port = None
    deadline = time.time() + 30
    while port is None and time.time() < deadline:
        m = re.search(r"listening on 127\.0\.0\.1:(\d+)", proc.stderr.readline())
        port = int(m.group(1)) if m else None
    if port is None:
        proc.kill()
        fail("--tcp: no port said")
    else:
        gpsd, gpsd_port = start_gpsd(f"tcp://127.0.0.1:{port}")
        try:
            watch = subprocess.run(["gpspipe", "-w", "-x", "18", f"127.0.0.1:{gpsd_port}"],
                                   capture_output=True, text=True, timeout=60)
            ais = [json.loads(l) for l in watch.stdout.splitlines() if '"class":"AIS"' in l]
        finally:
            gpsd.terminate()
            gpsd.wait()
            proc.kill()
            proc.wait()
        kinds = sorted({(r["mmsi"], r["type"]) for r in ais})
        named = {r["mmsi"]: r["shipname"] for r in ais if "shipname" in r}
        if not {(200000001, 1), (211000002, 18)} <= set(kinds) or \
                named.get(200000001) != "FERRY ONE":
            fail(f"gpsd over --tcp: AIS reports {kinds}, names {named}")
        else:
            print(f"gpsd over --tcp: {len(ais)} AIS reports of {kinds}, names {named}")

    # A vessel's lost reports: about the share asked for, the other vessel's untouched, and the
    # same ones again with the same seed.
    counts = []
    for dropout in (["--ais-dropout", "0.5"], ["--ais-dropout", "0.5"], []):
        result = run("--sentences", "standard", "--ais", place(ferry_file), *dropout,
                     "--ais", place(yacht_file), place(own_file))
        reports = decode(split(result.stdout))
        counts.append((sum(1 for r in reports if r["mmsi"] == 200000001),
                       sum(1 for r in reports if r["mmsi"] == 200000002)))
    full = counts.pop()
    if counts[0] != counts[1] or not 0.35 * full[0] < counts[0][0] < 0.65 * full[0] or \
            counts[0][1] != full[1]:
        fail(f"--ais-dropout 0.5: reports {counts} against {full} without")
    else:
        print(f"--ais-dropout 0.5: {counts[0][0]} of the ferry's {full[0]} reports, the same twice")

    # A vessel given no name takes its track's; what AIS cannot carry of it is said.
    named = os.path.join(folder, "named.gpx")
    write_gpx(named, yacht, name="Sunny Afternoon on the Lake")
    result = run("--sentences", "standard", "--ais", place(named), place(own_file))
    names = {r.get("shipname") for r in decode(split(result.stdout)) if "shipname" in r}
    if result.returncode != 0 or names != {"SUNNY AFTERNOON ON T"} or \
            "goes out as \"SUNNY AFTERNOON ON T\"" not in result.stderr:
        fail(f"a track's long name: exit {result.returncode}, names {names}, "
             f"said {result.stderr.strip()!r}")
    else:
        print("a track's own name, cut to AIS's 20 characters and said so")

    # Refused in words, nothing sent.
    untimed = os.path.join(folder, "untimed.gpx")
    write_gpx(untimed, yacht, timed=False)
    for extra, words in [(["--ais", place(os.path.join(folder, "none.gpx"))], "none.gpx"),
                         (["--ais", place(untimed)], "no point with a time")]:
        result = run("--sentences", "standard", *extra, place(own_file))
        if result.returncode != 1 or result.stdout or "--ais" not in result.stderr or \
                words not in result.stderr:
            fail(f"{extra}: exit {result.returncode}, {len(result.stdout)} bytes out, "
                 f"said {result.stderr.strip()!r}")
    result = run("--sentences", "standard", "--ais", place(untimed), "--ais-speed", "5",
                 place(own_file))
    if result.returncode != 0 or "!AIVDM" not in result.stdout:
        fail(f"an untimed target at --ais-speed: exit {result.returncode} {result.stderr}")

print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
