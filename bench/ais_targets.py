#!/usr/bin/env python3
"""Other vessels at scale. Paced: own ship's 1 Hz track of 300 points at --speed 10 (a point
every 100 ms), alone and with 100 AIS targets of their own tracks, each own-ship RMC's arrival
read on this process's monotonic clock against its schedule (placed by the earliest arrival):
mean, median and worst lateness, and how many AIS sentences came. Unpaced: 100 targets of
10,000 points each beside a 10,000-point own track, to /dev/null: time and peak memory
(maximum resident set size).

Usage: ais_targets.py PROGRAM   (aims: own ship no later with targets than without; bounded memory)
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

SPEED, OWN_POINTS, TARGETS, TARGET_POINTS = 10.0, 300, 100, 10000


def write_track(path, points, lat, lon, dlat, dlon):
    with open(path, "w", newline="") as f:
        f.write("bench\r\nDatum: WGS 84\r\n-\r\n-\r\n-\r\n-\r\n")
        for i in range(points):
            f.write(f"{lat + i * dlat:.7f},{lon + i * dlon:.7f},0,10,{46221 + i / 86400:.10f},,\r\n")


def paced(program, own, targets):
    args = [program, "--quiet", "--speed", str(SPEED), "--sentences", "standard", "--utc-offset",
            "+00:00"]
    for target in targets:
        args += ["--ais", target]
    proc = subprocess.Popen([*args, own], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            bufsize=0)
    arrivals, ais = [], 0
    for line in proc.stdout:
        if line.startswith(b"$GPRMC"):
            arrivals.append(time.monotonic())
        elif line.startswith(b"!AIVDM"):
            ais += 1
    proc.wait()
    step = 1.0 / SPEED
    anchor = min(t - k * step for k, t in enumerate(arrivals))
    late = [(t - (anchor + k * step)) * 1000 for k, t in enumerate(arrivals)]
    return statistics.mean(late), statistics.median(late), max(late), ais


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        own = os.path.join(work, "own.plt")
        write_track(own, OWN_POINTS, 54.3, 10.1, 0, 5e-5)
        targets = []
        for k in range(TARGETS):
            path = os.path.join(work, f"target{k}.plt")
            write_track(path, TARGET_POINTS, 54.2 + k * 0.002, 10.0, 3e-5, 2e-5)
            targets.append(path)
        for name, chosen in (("alone", []), (f"with {TARGETS} targets", targets)):
            mean, median, worst, ais = paced(program, own, chosen)
            print(f"own ship at --speed {SPEED:g}, {name}: mean lateness {mean:.2f} ms, median "
                  f"{median:.2f} ms, worst {worst:.2f} ms; {ais} AIS sentences")
        long_own = os.path.join(work, "long.plt")
        write_track(long_own, TARGET_POINTS, 54.3, 10.1, 0, 5e-5)
        args = [program, "--quiet", "--sentences", "standard"]
        for target in targets:
            args += ["--ais", target]
        start = time.monotonic()
        with open(os.devnull, "w") as null:
            status = subprocess.run([*args, long_own], stdout=null, stderr=subprocess.DEVNULL)
        elapsed = time.monotonic() - start
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
        print(f"unpaced, {TARGETS} targets of {TARGET_POINTS} points: exit {status.returncode}, "
              f"{elapsed:.2f} s, peak {peak:.1f} MiB (of any child so far)")


if __name__ == "__main__":
    main()
