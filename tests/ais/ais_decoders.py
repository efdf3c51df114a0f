#!/usr/bin/env python3
"""Every AIS message kind that ais/ writes, read back by gpsd's own decoder (gpsdecode), field by
field, against the values given: what the decoder reports must be the value in the field's units
and resolution, its limit beyond its range, or its "not available".

Usage: ais_decoders.py AIS_ENCODE
AIS_ENCODE (tests/ais/ais_encode.cpp) writes the sentences of messages given as key=value blocks.
The expected fields are worked out here from the message layouts, not from ais/'s code.
"""
import json
import math
import subprocess
import sys

ENCODE = sys.argv[1]
failures = []

NA_LON, NA_LAT = 181 * 600000, 91 * 600000
SIXBIT = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ !\"#$%&'()*+,-./0123456789:;<=>?"


def half_up(x):
    """Rounding half away from zero, as the encoder's std::round."""
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def lon_raw(v):
    return NA_LON if v is None else half_up(max(-180.0, min(180.0, v)) * 600000)


def lat_raw(v):
    return NA_LAT if v is None else half_up(max(-90.0, min(90.0, v)) * 600000)


def speed_raw(v):
    return 1023 if v is None else max(0, min(1022, half_up(v * 10)))


def course_raw(v):
    return 3600 if v is None else half_up(v * 10) % 3600


def turn_raw(v):
    if v is None:
        return -128
    magnitude = min(126, half_up(4.733 * math.sqrt(abs(v))))
    return -magnitude if v < 0 else magnitude


def text_read(text, width):
    """What a decoder reads of `text` sent in `width` six-bit characters: capitals, '?' for what
    the alphabet lacks, cut to its width, ended at the first '@', trailing blanks dropped."""
    sent = "".join(c if c in SIXBIT else "?" for c in text.upper())[:width]
    return sent.split("@", 1)[0].rstrip(" ")


def block(fields):
    return "".join(f"{key}={value}\n" for key, value in fields.items() if value is not None) + "\n"


# Position reports, class A (type 1) and class B (type 18): (what, given fields).
POSITIONS = [
    ("north east, turning right, RAIM", dict(lat=51.5, lon=0.12, speed=12.3, course=45.6,
                                             heading=46, second=7, turn=10, accuracy=1, raim=1)),
    ("south west, turning left", dict(lat=-33.8568, lon=-70.6483, speed=0, course=0, heading=0,
                                      second=59, turn=-10)),
    ("the antimeridian east", dict(lat=10.25, lon=180.0, speed=14, course=90, heading=90,
                                   second=0, turn=0)),
    ("the antimeridian west", dict(lat=-10.25, lon=-180.0, speed=0.05, course=270, heading=270,
                                   second=30, turn=708)),
    ("just short of the antimeridian", dict(lat=0.0, lon=179.99999, speed=23, course=359.94,
                                            heading=359, second=1, turn=1000)),
    ("the north pole's limit", dict(lat=90.0, lon=45.0, speed=102.3, course=359.95, heading=0,
                                    second=2, turn=-3000)),
    ("the south pole's limit", dict(lat=-90.0, lon=-45.0, speed=150, course=180.04, heading=180,
                                    second=3, turn=0.5)),
    ("nothing known", dict()),
    ("own ship, moored", dict(lat=47.582833, lon=-122.345833, speed=0, course=51, heading=181,
                              second=15, turn=0, status=5, station="own")),
]

# Static data: names, call signs and destinations through the six-bit alphabet.
NAMES = [
    ("lower case", "Sea Wolf", "dk2ab", "Kiel"),
    ("an '@' inside", "AB@CD", "A@B", "X@Y"),
    ("outside the alphabet", "M\u00f6we {II} ~1", "D{K}", "L\u00fcbeck|Hbf"),
    ("twenty characters", "ABCDEFGHIJKLMNOPQRST", "ABCDEFG", "12345678901234567890"),
    ("beyond twenty", "THE VERY LONG VESSEL NAME", "CALLSIGN9", "A DESTINATION TOO LONG"),
    ("all the punctuation", "[\\]^_ !\"#$%&'()*+,-./", ":;<=>?", "0123456789:;<=>?"),
]


def expect_position(decoded, given, type_):
    expected = {
        "type": type_,
        "lat": lat_raw(given.get("lat")), "lon": lon_raw(given.get("lon")),
        "speed": speed_raw(given.get("speed")), "course": course_raw(given.get("course")),
        "heading": 511 if given.get("heading") is None else given["heading"],
        "second": 60 if given.get("second") is None else given["second"],
        "accuracy": bool(given.get("accuracy", 0)), "raim": bool(given.get("raim", 0)),
    }
    if type_ == 1:
        expected["status"] = given.get("status", 0)
        expected["turn"] = turn_raw(given.get("turn"))
    else:  # a CS unit's flags
        expected.update(cs=True, display=False, dsc=True, band=True, msg22=True)
    return expected


def main():
    blocks, expected = [], []
    mmsi = 211000000
    for what, given in POSITIONS:
        for type_ in (1, 18):
            mmsi += 1
            blocks.append(block(dict(type=type_, mmsi=mmsi, **given)))
            expected.append((f"type {type_}, {what}", mmsi, expect_position(None, given, type_),
                             given.get("station")))
    for what, name, callsign, destination in NAMES:
        mmsi += 1
        blocks.append(block(dict(type=5, mmsi=mmsi, imo=9074729, callsign=callsign,
                                 shipname=name, shiptype=70, to_bow=600, to_stern=90, to_port=70,
                                 to_starboard=10, month=3, day=14, hour=7, minute=45,
                                 draught=12.3, destination=destination)))
        expected.append((f"type 5, {what}", mmsi, {
            "type": 5, "imo": 9074729, "callsign": text_read(callsign, 7),
            "shipname": text_read(name, 20), "shiptype": 70, "to_bow": 511, "to_stern": 90,
            "to_port": 63, "to_starboard": 10, "epfd": 1, "eta": "03-14T07:45Z",
            "draught": 123, "destination": text_read(destination, 20), "dte": 0}, None))
        mmsi += 1
        blocks.append(block(dict(type="24A", mmsi=mmsi, shipname=name)))
        blocks.append(block(dict(type="24B", mmsi=mmsi, shiptype=37, vendorid="TCX",
                                 callsign=callsign, to_bow=5, to_stern=7, to_port=1,
                                 to_starboard=2)))
        expected.append((f"type 24, {what}", mmsi, {
            "type": 24, "shipname": text_read(name, 20), "shiptype": 37,
            "callsign": text_read(callsign, 7), "to_bow": 5, "to_stern": 7, "to_port": 1,
            "to_starboard": 2}, None))
    # Static and voyage data with nothing known of the voyage.
    mmsi += 1
    blocks.append(block(dict(type=5, mmsi=mmsi, shipname="NO VOYAGE")))
    expected.append(("type 5, no ETA", mmsi, {"type": 5, "shipname": "NO VOYAGE", "imo": 0,
                                              "eta": "00-00T24:60Z", "draught": 0,
                                              "destination": ""}, None))
    # An auxiliary craft's part B names its mother ship instead of the dimensions.
    blocks.append(block(dict(type="24A", mmsi=982111234, shipname="TENDER")))
    blocks.append(block(dict(type="24B", mmsi=982111234, shiptype=52, callsign="",
                             mothership_mmsi=211000001)))
    expected.append(("type 24, an auxiliary craft", 982111234,
                     {"type": 24, "shipname": "TENDER", "shiptype": 52,
                      "mothership_mmsi": 211000001}, None))

    encoded = subprocess.run([ENCODE], input="".join(blocks), capture_output=True, text=True,
                             timeout=60)
    if encoded.returncode != 0:
        print(encoded.stderr)
        return 1
    sentences = encoded.stdout.splitlines()
    for sentence in sentences:
        if len(sentence) + 2 > 82:
            failures.append(f"a sentence of {len(sentence) + 2} characters: {sentence}")
    decoded = subprocess.run(["gpsdecode", "-u", "-j"], input=encoded.stdout, capture_output=True,
                             text=True, timeout=60)
    reports = [json.loads(line) for line in decoded.stdout.splitlines() if line.strip()]
    by_mmsi = {report.get("mmsi"): report for report in reports}
    if len(reports) != len(expected):
        failures.append(f"{len(reports)} reports decoded for {len(expected)} messages "
                        f"{decoded.stderr}")
    for what, mmsi, fields, station in expected:
        report = by_mmsi.get(mmsi)
        if report is None:
            failures.append(f"{what}: no report of MMSI {mmsi}")
            continue
        for key, value in fields.items():
            if report.get(key) != value:
                failures.append(f"{what}: {key} {report.get(key)!r}, not {value!r}")
    own = [s for s in sentences if s.startswith("!AIVDO")]
    if len(own) != 2:  # the own ship's type 1 and type 18
        failures.append(f"{len(own)} !AIVDO sentences, not 2")

    for failure in failures:
        print(failure)
    if not failures:
        print(f"gpsdecode: {len(reports)} reports of {len(sentences)} sentences read back")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
