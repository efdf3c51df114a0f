#!/usr/bin/env python3
"""Writes a track of N points (default 1,000,000) to the given path, quickly."""
import sys


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    header = "Trailcast benchmark track\r\nDatum: WGS 84\r\nAltitude: feet\r\nName: bench\r\n-\r\n-\r\n"
    with open(path, "w", newline="") as f:
        f.write(header)
        chunk = []
        for i in range(count):
            lat = 47.0 + (i % 100000) * 0.00001
            lon = 11.0 + (i % 70000) * 0.00001
            chunk.append(f"{lat:.7f},{lon:.7f},0,{1500 + i % 300}.5,{46221.0 + i / 43200.0:.8f},,\r\n")
            if len(chunk) == 10000:
                f.write("".join(chunk))
                chunk.clear()
        f.write("".join(chunk))


if __name__ == "__main__":
    main()
