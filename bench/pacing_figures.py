#!/usr/bin/env python3
"""Pacing of a replay as the stand-in map saw it, from the times file of StandinMap.exe --times.

pacing_figures.py TIMES DELAY prints how much later than the delay plus the 50 ms between a
point's two sentences each GPRMC came after the one before it, and how much later than 50 ms
each GPGGA came after its GPRMC: mean, median and maximum.
"""
import statistics
import sys


def arrivals(path):
    rmc, gga = [], []
    with open(path) as f:
        for line in f:
            ms, _, event = line.rstrip("\n").partition(" ")
            if event.startswith("$GPRMC"):
                rmc.append(float(ms))
            elif event.startswith("$GPGGA"):
                gga.append(float(ms))
    return rmc, gga


def report(what, lateness):
    if not lateness:
        print(f"{what}: no figures")
        return
    print(f"{what}, mean: {statistics.mean(lateness):.2f} ms")
    print(f"{what}, median: {statistics.median(lateness):.2f} ms")
    print(f"{what}, max: {max(lateness):.2f} ms")


def main():
    path, delay = sys.argv[1], int(sys.argv[2])
    rmc, gga = arrivals(path)
    print(f"pacing: {len(rmc)} GPRMC and {len(gga)} GPGGA arrived")
    report(f"point lateness (GPRMC to next GPRMC minus {delay + 50} ms; bar: mean 2 ms or less)",
           [b - a - (delay + 50) for a, b in zip(rmc, rmc[1:])])
    report("second sentence lateness (GPRMC to its GPGGA minus 50 ms)",
           [g - r - 50 for r, g in zip(rmc, gga)])


if __name__ == "__main__":
    main()
