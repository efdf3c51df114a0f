#!/usr/bin/env python3
"""Stands in for `trailcast-cli TRACK --http 0 ...` where the program has no page server: runs
the program without --http, its sentences to standard output, and serves the page (page_server)
with the events read back from those sentences. Prints the page's URL on standard error and the
sentences on standard output, as the program does with --stdout.

Usage: standin_replay.py PROGRAM TRACK [OPTION...]   (--http, --tiles and --stdout are taken here)
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_server import PageServer  # noqa: E402
from sentences import FixReader  # noqa: E402

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "page")


def main():
    program, track, *rest = sys.argv[1:]
    tiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png"
    forwarded = []
    it = iter(rest)
    for arg in it:
        if arg == "--http":
            next(it)
        elif arg == "--tiles":
            tiles = next(it)
        elif arg != "--stdout":
            forwarded.append(arg)
    if "--sentences" not in forwarded:
        forwarded += ["--sentences", "standard"]
    if tiles == "none":
        tiles = ""
    total = sum(1 for line in open(track, errors="replace") if line[:1] in "-0123456789")
    with PageServer(os.path.normpath(PAGE)) as server:
        print(f"--http: the live map is at {server.url}", file=sys.stderr, flush=True)
        server.hub.start({"file": os.path.basename(track), "total": total, "pace": "",
                          "tiles": tiles, "attribution": "&copy; OpenStreetMap contributors"})
        proc = subprocess.Popen([program, track, *forwarded], stdout=subprocess.PIPE, text=True)
        reader = FixReader()
        fixes = reader.fixes
        sent = 0
        for line in proc.stdout:
            sys.stdout.write(line)
            sys.stdout.flush()
            reader.add(line)
            # A fix is whole when the next cycle has begun.
            while sent < len(fixes) - 1:
                publish(server, fixes[sent], sent + 1, total)
                sent += 1
        while sent < len(fixes):
            publish(server, fixes[sent], sent + 1, total)
            sent += 1
        code = proc.wait()
        server.hub.finish("finished" if code == 0 else "cancelled")
        deadline = time.monotonic() + 5
        while not server.hub.drained() and time.monotonic() < deadline:
            time.sleep(0.05)
    return code


def publish(server, fix, n, total):
    server.hub.track([[round(fix.lat, 6), round(fix.lon, 6)]])
    t = fix.time
    d = fix.date
    time_text = f"20{d[4:6]}-{d[2:4]}-{d[0:2]}T{t[0:2]}:{t[2:4]}:{t[4:]}Z" if d else None
    sky = None
    if fix.sats:
        sky = {"sats": [{"prn": p, "el": e, "az": a, "snr": None, "used": p in fix.used}
                        for p, (e, a) in fix.sats.items()], "pdop": None, "hdop": None,
               "vdop": None}
    event = {"n": n, "total": total, "time": time_text, "lat": fix.lat, "lon": fix.lon,
             "knots": None, "kmh": None, "course": None, "alt": None, "valid": fix.valid,
             "pace": ""}
    if sky:
        event["sky"] = sky
    server.hub.send_fix(event)


if __name__ == "__main__":
    sys.exit(main())
