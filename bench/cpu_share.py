#!/usr/bin/env python3
"""Processor use from the samples bench/wine_bench.sh's sample_cpu writes.

cpu_share.py SAMPLES SKIP_SECONDS CLOCK_TICKS NAME... prints, for each sampled process, the
processor time it used between its first sample at least SKIP_SECONDS after the first one (so
start-up is left out) and its last sample, as a share of one core over that wall time. A "-" in
the file marks a process that had ended, or that was not found.
"""
import sys


def main():
    path, skip, hz, names = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    with open(path) as f:
        rows = [line.split() for line in f]
    rows = [r for r in rows if len(r) == len(names) + 1]
    for column, name in enumerate(names, 1):
        samples = [(float(r[0]), int(r[column])) for r in rows if r[column] != "-"]
        if not samples:
            print(f"processor, {name}: not found")
            continue
        start = next((s for s in samples if s[0] >= samples[0][0] + skip), None)
        end = samples[-1]
        if start is None or end[0] <= start[0]:
            print(f"processor, {name}: too few samples")
            continue
        wall = end[0] - start[0]
        used = (end[1] - start[1]) / hz
        print(f"processor, {name}: {used / wall * 100:.2f} % of one core "
              f"({used:.2f} s in {wall:.1f} s)")


if __name__ == "__main__":
    main()
