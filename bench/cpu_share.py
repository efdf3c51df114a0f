#!/usr/bin/env python3
"""Processor use from the samples bench/wine_bench.sh's sample_cpu writes.

cpu_share.py SAMPLES SKIP_SECONDS CLOCK_TICKS NAME... prints, for each sampled process, the
processor time it used between the first sample at least SKIP_SECONDS after the first one (so
start-up is left out) and the last sample in which every process still ran, as a share of one
core over that wall time. A "-" in the file marks a process that had ended.
"""
import sys


def main():
    path, skip, hz, names = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    rows = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == len(names) + 1 and "-" not in fields:
                rows.append([float(fields[0])] + [int(x) for x in fields[1:]])
    if not rows:
        for name in names:
            print(f"processor, {name}: no samples")
        return
    start = next((r for r in rows if r[0] >= rows[0][0] + skip), None)
    end = rows[-1]
    if start is None or end[0] <= start[0]:
        for name in names:
            print(f"processor, {name}: too few samples (ran under {skip:.1f} s)")
        return
    wall = end[0] - start[0]
    for i, name in enumerate(names, 1):
        used = (end[i] - start[i]) / hz
        print(f"processor, {name}: {used / wall * 100:.2f} % of one core "
              f"({used:.2f} s in {wall:.1f} s)")


if __name__ == "__main__":
    main()
