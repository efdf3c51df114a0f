#!/usr/bin/env python3
"""Recorded pace: a 1 Hz track of 600 points replayed at --speed 60 (a point every 16.7 ms),
each line's arrival read by this separate process on its monotonic clock. Reports the mean
lateness of the points against the schedule and the lateness of the last one (drift).

Usage: recorded_pace.py PROGRAM [RUNNER...]   (aims: mean at most 2 ms, last point within 5 ms)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

POINTS, SPEED = 600, 60.0


def main():
    program, runner = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as work:
        track = os.path.join(work, "track.plt")
        with open(track, "w", newline="") as f:
            f.write("bench\r\nDatum: WGS 84\r\n-\r\n-\r\n-\r\n-\r\n")
            for i in range(POINTS):
                f.write(f"{47 + i * 1e-5:.7f},11.0000000,0,1500,{46221 + i / 86400:.10f},,\r\n")
        name = "Z:" + track.replace("/", "\\") if runner else track
        proc = subprocess.Popen([*runner, program, "--speed", str(SPEED), "--quiet", name],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        arrivals = []
        for line in proc.stdout:
            if line.startswith(b"$GPRMC"):
                arrivals.append(time.monotonic())
        proc.wait()
    # No point goes out before it is due, so the earliest arrival against the steps of the
    # schedule marks where the schedule lies; the point k after it is due 1000 / SPEED ms later.
    step = 1.0 / SPEED
    anchor = min(t - k * step for k, t in enumerate(arrivals))
    late = [(t - (anchor + k * step)) * 1000 for k, t in enumerate(arrivals)]
    behind = late
    print(f"recorded pace: {len(arrivals)} points at x{SPEED:g}, a point every {step * 1000:.1f} ms:"
          f" mean lateness {statistics.mean(behind):.2f} ms, median {statistics.median(late):.2f} ms,"
          f" last point {late[-1]:+.2f} ms, worst {max(late):.2f} ms")


if __name__ == "__main__":
    main()
