#!/usr/bin/env python3
"""Time to the first fix at --speed 1: from the launch of trailcast-cli until the first sentence
arrives on its standard output, with the sample track (a point every 2 s), in the moving map's
form and in the standard form. Five launches each, median and worst. Aim: under 50 ms.

Usage: first_fix.py PROGRAM [TRACK] [RUNNER...]
"""
import os
import statistics
import subprocess
import sys
import time

PROGRAM = sys.argv[1]
TRACK = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..",
                                                           "samples", "alpine-ride.plt")
RUNNER = sys.argv[3:]
RUNS = int(os.environ.get("RUNS", "5"))


def first_line_ms(form):
    started = time.monotonic()
    proc = subprocess.Popen([*RUNNER, PROGRAM, "--speed", "1", "--sentences", form, "--quiet",
                             TRACK], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    line = proc.stdout.readline()
    arrived = time.monotonic()
    proc.kill()
    proc.wait()
    return (arrived - started) * 1000 if line else None


print(f"first fix: {PROGRAM}, load {open('/proc/loadavg').read().split()[0]}")
for form in ("map", "standard"):
    times = [first_line_ms(form) for _ in range(RUNS)]
    got = [t for t in times if t is not None]
    if not got:
        print(f"first fix, {form} form: no sentence")
        continue
    print(f"first fix, {form} form: median {statistics.median(got):.1f} ms, "
          f"worst {max(got):.1f} ms ({len(got)} launches)")
