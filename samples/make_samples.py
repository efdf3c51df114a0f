#!/usr/bin/env python3
"""Writes the sample tracks of samples/ (run again only to change them; they are committed)."""
import math
import random


def header(name, note):
    return [
        "Trailcast sample track",
        "Datum: WGS 84",
        "Altitude: feet",
        f"Name: {name}",
        note,
        "latitude,longitude,flag,altitude,day number,date DDMMYY,time HHMMSS",
    ]


def walk(lat, lon, heading, count, speed_mps, seed, step_s=2.0, alt=1500.0):
    rnd = random.Random(seed)
    points = []
    for _ in range(count):
        heading += rnd.uniform(-12, 12)
        speed = max(0.5, speed_mps + rnd.uniform(-1.5, 1.5))
        d = speed * step_s
        lat += d * math.cos(math.radians(heading)) / 111320.0
        lon += d * math.sin(math.radians(heading)) / (111320.0 * math.cos(math.radians(lat)))
        alt += rnd.uniform(-6, 6)
        points.append((lat, lon, alt))
    return points


def day_number(y, m, d, hh, mm, ss):
    import datetime
    base = datetime.datetime(1899, 12, 30)
    t = datetime.datetime(y, m, d, hh, mm, ss)
    return (t - base).total_seconds() / 86400.0


def write(path, lines):
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def main():
    # A bike ride in the Alps, time stamps as day numbers.
    pts = walk(47.2692, 11.4041, 60.0, 400, 7.0, seed=1)
    start = day_number(2026, 7, 18, 9, 30, 0)
    lines = header("Alpine ride", "Recorded every 2 seconds")
    for i, (lat, lon, alt) in enumerate(pts):
        lines.append(f"{lat:.7f},{lon:.7f},0,{alt:.1f},{start + i * 2 / 86400.0:.7f},,")
    write("alpine-ride.plt", lines)

    # A harbour walk south of the equator and west of Greenwich, date and time texts only.
    pts = walk(-34.6037, -58.3816, 200.0, 250, 1.4, seed=2, step_s=5.0, alt=30.0)
    lines = header("Harbour walk", "Time stamps as date and time texts")
    secs = 10 * 3600
    for lat, lon, alt in pts:
        hh, rest = divmod(secs, 3600)
        mm, ss = divmod(rest, 60)
        lines.append(f"{lat:.7f},{lon:.7f},0,{alt:.1f},0,120326,{hh:02d}{mm:02d}{ss:02d}")
        secs += 5
    write("harbour-walk-south-west.plt", lines)

    # A short flight across the date line and the equator, with units and blanks in fields.
    lines = header("Pacific hop", "Crosses the equator and the date line; units beside the numbers")
    t = day_number(2026, 1, 3, 22, 0, 0)
    lat, lon = 2.0, 179.6
    for i in range(120):
        lat -= 0.035
        lon += 0.01
        if lon > 180:
            lon -= 360
        alt = 31000 + 5 * i
        lines.append(f" {lat:.6f} N, {lon:.6f},0, {alt} ft ,{t + i * 10 / 86400.0:.8f}")
    write("pacific-hop.plt", lines)


if __name__ == "__main__":
    main()
