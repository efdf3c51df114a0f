#!/usr/bin/env python3
"""The nominal GPS sky computed on its own, without the program's code, to check it against.

    nominal_sky.py table                  prints the C++ table of cases the unit test checks
    nominal_sky.py check PROGRAM [SEED]   compares PROGRAM (sky_table) with this computation on
                                          200 random places, moments and masks

The constellation: six planes k = 0..5 inclined 55 degrees, ascending node 60 k degrees at the
epoch 2000-01-01 12:00 UTC in an inertial frame whose x axis points at Greenwich then; slot
j = 0..3 at argument of latitude 90 j + 15 k degrees then, PRN 4 k + j + 1; circular orbits of
26,559.7 km moving at the mean motion sqrt(mu / a^3); the Earth-fixed frame turns at
7.2921151467e-5 rad/s about z. Each satellite is placed by rotating its position in its orbit's
plane into the inertial frame and then into the Earth's, as three matrices.
"""
import datetime
import math
import random
import subprocess
import sys

MU = 398600.4418e9  # m^3/s^2
RADIUS = 26559.7e3  # m
EARTH_RATE = 7.2921151467e-5  # rad/s
INCLINATION = math.radians(55)
WGS84_A = 6378137.0
WGS84_F = 1 / 298.257223563
EPOCH = datetime.datetime(2000, 1, 1, 12, 0, 0)
DAY_ZERO = datetime.datetime(1899, 12, 30)


def day_number(moment: datetime.datetime) -> float:
    return (moment - DAY_ZERO) / datetime.timedelta(days=1)


def matmul(m, v):
    return [sum(m[r][c] * v[c] for c in range(3)) for r in range(3)]


def rot_x(angle):
    """The frame rotation about x by `angle` (a vector's components in the turned frame)."""
    c, s = math.cos(angle), math.sin(angle)
    return [[1, 0, 0], [0, c, s], [0, -s, c]]


def rot_z(angle):
    c, s = math.cos(angle), math.sin(angle)
    return [[c, s, 0], [-s, c, 0], [0, 0, 1]]


def satellites_ecef(seconds):
    """{prn: Earth-fixed position in metres} at `seconds` after the epoch."""
    motion = math.sqrt(MU / RADIUS**3)
    out = {}
    for k in range(6):
        node = math.radians(60 * k)
        for j in range(4):
            u = math.radians(90 * j + 15 * k) + motion * seconds
            in_plane = [RADIUS * math.cos(u), RADIUS * math.sin(u), 0.0]
            # From the orbit's plane to the inertial frame: back through the inclination about
            # the line of nodes, then back through the node about the pole.
            inertial = matmul(rot_z(-node), matmul(rot_x(-INCLINATION), in_plane))
            out[4 * k + j + 1] = matmul(rot_z(EARTH_RATE * seconds), inertial)
    return out


def receiver_ecef(lat, lon, alt):
    phi, lam = math.radians(lat), math.radians(lon)
    e2 = WGS84_F * (2 - WGS84_F)
    n = WGS84_A / math.sqrt(1 - e2 * math.sin(phi) ** 2)
    return [(n + alt) * math.cos(phi) * math.cos(lam), (n + alt) * math.cos(phi) * math.sin(lam),
            (n * (1 - e2) + alt) * math.sin(phi)]


def enu_matrix(lat, lon):
    phi, lam = math.radians(lat), math.radians(lon)
    sp, cp, sl, cl = math.sin(phi), math.cos(phi), math.sin(lam), math.cos(lam)
    return [[-sl, cl, 0], [-sp * cl, -sp * sl, cp], [cp * cl, cp * sl, sp]]


def invert(m):
    """Gauss-Jordan with partial pivoting; None when singular."""
    n = len(m)
    a = [list(row) + [1.0 if i == j else 0.0 for j in range(n)] for i, row in enumerate(m)]
    scale = max(abs(m[i][i]) for i in range(n))
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        if abs(a[pivot][col]) <= 1e-12 * scale:
            return None
        a[col], a[pivot] = a[pivot], a[col]
        p = a[col][col]
        a[col] = [x / p for x in a[col]]
        for r in range(n):
            if r != col:
                f = a[r][col]
                a[r] = [x - f * y for x, y in zip(a[r], a[col])]
    return [row[n:] for row in a]


def sky(lat, lon, alt, utc, mask):
    """(satellites in view highest first as (prn, elevation, azimuth, snr, used), dops or None)."""
    seconds = (utc - day_number(EPOCH)) * 86400
    here = receiver_ecef(lat, lon, alt)
    to_enu = enu_matrix(lat, lon)
    seen = []
    for prn, position in satellites_ecef(seconds).items():
        e, n, u = matmul(to_enu, [position[i] - here[i] for i in range(3)])
        elevation = math.degrees(math.atan2(u, math.hypot(e, n)))
        if elevation >= mask:
            azimuth = math.degrees(math.atan2(e, n)) % 360.0
            rng = math.sqrt(e * e + n * n + u * u)
            seen.append((prn, elevation, azimuth, (e / rng, n / rng, u / rng)))
    seen.sort(key=lambda s: (-s[1], s[0]))
    in_view = []
    rows = []
    for i, (prn, elevation, azimuth, line) in enumerate(seen):
        used = i < 12
        snr = math.floor(20 + 30 * math.sin(math.radians(elevation)) + 0.5)
        in_view.append((prn, elevation, azimuth, snr, used))
        if used:
            rows.append([-line[0], -line[1], -line[2], 1.0])
    dops = None
    if len(rows) >= 4:
        normal = [[sum(r[i] * r[j] for r in rows) for j in range(4)] for i in range(4)]
        q = invert(normal)
        if q is not None and min(q[0][0], q[1][1], q[2][2]) >= 0:
            dops = (math.sqrt(q[0][0] + q[1][1] + q[2][2]), math.sqrt(q[0][0] + q[1][1]),
                    math.sqrt(q[2][2]))
    return in_view, dops


# The unit test's places and moments: (what, latitude, longitude, metres, UTC, mask).
TABLE = [
    ("Gulf of Guinea at the epoch", 0.0, 0.0, 0.0, datetime.datetime(2000, 1, 1, 12), 5.0),
    ("north pole a day after", 90.0, 0.0, 0.0, datetime.datetime(2000, 1, 2, 12), 5.0),
    ("south pole", -90.0, 45.0, 2835.0, datetime.datetime(2013, 7, 4, 3, 17, 29), 5.0),
    ("equator, Ecuador", 0.0, -78.5, 2850.0, datetime.datetime(2026, 12, 14, 10, 30), 5.0),
    ("Innsbruck", 47.2692, 11.4041, 574.0, datetime.datetime(2024, 6, 15, 8, 0), 5.0),
    ("over Japan at cruise", 35.0, 139.0, 12000.0, datetime.datetime(2031, 2, 28, 23, 59, 58),
     5.0),
    ("low orbit, no mask", -33.9, 18.4, 400e3, datetime.datetime(2019, 11, 5, 17, 45), 0.0),
    ("Buenos Aires, 15 degree mask", -34.6038, -58.3817, 25.0,
     datetime.datetime(2040, 3, 1, 6, 6, 6), 15.0),
    ("Reykjavik before the epoch", 64.1466, -21.9426, 10.0, datetime.datetime(1995, 8, 20, 21),
     5.0),
    ("Anchorage decades on", 61.2181, -149.9003, 30.0, datetime.datetime(2070, 5, 9, 14, 2), 5.0),
    ("no mask at all: every satellite", 20.0, 30.0, 0.0, datetime.datetime(2002, 9, 27, 18, 0),
     -90.0),
]


def print_table():
    print("// Written by tests/sky/nominal_sky.py table: its own computation of the nominal sky.")
    print("// {what, latitude, longitude, metres, UTC day number, mask, dop known, pdop, hdop, "
          "vdop,")
    print("//  {{prn, elevation, azimuth, snr, used}, ...}}")
    for what, lat, lon, alt, moment, mask in TABLE:
        utc = day_number(moment)
        in_view, dops = sky(lat, lon, alt, utc, mask)
        known = dops is not None
        pdop, hdop, vdop = dops if known else (0, 0, 0)
        print(f'{{"{what}", {lat!r}, {lon!r}, {alt!r}, {utc!r}, {mask!r}, '
              f'{"true" if known else "false"}, {pdop:.9f}, {hdop:.9f}, {vdop:.9f},')
        sats = ", ".join(f'{{{p}, {e:.6f}, {a:.6f}, {s}, {"true" if u else "false"}}}'
                         for p, e, a, s, u in in_view)
        print(f" {{{sats}}}}},")


def parse_program_line(line):
    fields = line.split()
    known, pdop, hdop, vdop = int(fields[0]), *map(float, fields[1:4])
    sats = []
    for text in fields[4:]:
        prn, el, az, snr, used = text.split(":")
        sats.append((int(prn), float(el), float(az), int(snr), used == "1"))
    return sats, ((pdop, hdop, vdop) if known else None)


def compare(case, mine, theirs):
    """A list of differences between this computation and the program's for one case."""
    lat, lon, alt, utc, mask = case
    wrong = []
    sats, dops = mine
    got_sats, got_dops = theirs
    # A satellite within a millionth of a degree of the mask may fall either way.
    edge = {p for p, e, *_ in sats if abs(e - mask) < 1e-6}
    want = [s for s in sats if s[0] not in edge]
    got = [s for s in got_sats if s[0] not in edge]
    if [s[0] for s in want] != [s[0] for s in got]:
        wrong.append(f"in view {[s[0] for s in want]}, program {[s[0] for s in got]}")
        return wrong
    for (p, e, a, s, u), (_, ge, ga, gs, gu) in zip(want, got):
        daz = abs((ga - a + 180) % 360 - 180)
        if abs(ge - e) > 0.01 or (e < 89.9 and daz > 0.01) or gs != s or gu != u:
            wrong.append(f"PRN {p}: want el {e:.6f} az {a:.6f} snr {s} used {u}, "
                         f"program el {ge:.6f} az {ga:.6f} snr {gs} used {gu}")
    if (dops is None) != (got_dops is None):
        wrong.append(f"dop {dops}, program {got_dops}")
    elif dops is not None and edge == set():
        for name, w, g in zip(("pdop", "hdop", "vdop"), dops, got_dops):
            if abs(g - w) > 1e-3 * w:
                wrong.append(f"{name} want {w:.6f}, program {g:.6f}")
    return wrong


def check(program, seed):
    rng = random.Random(seed)
    cases = []
    for i in range(200):
        lat = rng.choice([90.0, -90.0, 0.0]) if i % 25 == 0 else math.degrees(
            math.asin(rng.uniform(-1, 1)))
        lon = rng.uniform(-180, 180)
        alt = rng.choice([0.0, rng.uniform(-400, 9000), rng.uniform(0, 2e6)])
        utc = day_number(EPOCH) + rng.uniform(-7000, 25000)
        mask = rng.choice([5.0, 0.0, rng.uniform(0, 60)])
        cases.append((lat, lon, alt, utc, mask))
    text = "".join(f"{lat!r} {lon!r} {alt!r} {utc!r} {mask!r}\n" for lat, lon, alt, utc, mask in
                   cases)
    result = subprocess.run([program], input=text, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        print(f"{program} failed ({result.returncode}): {result.stderr}")
        return 1
    lines = result.stdout.splitlines()
    if len(lines) != len(cases):
        print(f"{len(cases)} cases, {len(lines)} lines from {program}")
        return 1
    failures = 0
    for case, line in zip(cases, lines):
        wrong = compare(case, sky(*case), parse_program_line(line))
        if wrong:
            failures += 1
            print(f"latitude {case[0]!r} longitude {case[1]!r} metres {case[2]!r} "
                  f"utc {case[3]!r} mask {case[4]!r}:")
            for w in wrong:
                print("  " + w)
    print(f"{len(cases)} places and moments (seed {seed}), {failures} differ")
    return 1 if failures else 0


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "table":
        print_table()
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "check":
        return check(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 19)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
