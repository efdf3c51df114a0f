#!/usr/bin/env python3
"""Other vessels on the live map page, in headless Chromium, following a real replay with AIS
targets (`--ais FILE`): a crossing built here, own ship east at 10 kn and a target north at 10 kn
that crosses ahead of it, and a second target further off, going away west.

- both targets are drawn, each with its name and MMSI beside it, rotated by its course, with a
  trail of its reports that lies on its track; a page opened mid-replay gets the trails so far
  and ends with the same ones;
- the list has the nearer one first; its range, bearing, CPA and TCPA are those worked out by
  hand here from the fix and the report the page was sent (to the places shown), and those of
  the crossing as it was built;
- the target is marked closing (its marker and its row) while the CPA limit lies above its CPA,
  not below it; the one going away is never marked, however large the limit; the limit is kept
  in the browser's storage;
- against scripted events (page_server): a name that would be markup shown as text, a vessel
  the run did not name passed over, a report without speed or course drawn unturned, the limit
  read back after a reload (the default for a stored value that is no number), a new run
  without vessels hiding the list.

Usage: page_vessels.py SOURCE_DIR PROGRAM
"""
import math
import os
import sys
import tempfile
import traceback
from datetime import datetime

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, console_errors  # noqa: E402
from page_server import PageServer  # noqa: E402
from replay import Replay  # noqa: E402

PAGE = os.path.join(sys.argv[1], "web", "page")
PROGRAM = sys.argv[2]
failures = []

# The crossing, on a flat frame around own ship's start (nautical miles east and north).
LAT0, LON0 = 43.5, 7.0
KNOTS = 10.0
OWN_SECONDS = 180  # own ship's track: east from (0, 0)
CROSSER_START = (1.2, -0.9)  # north from here, for longer than own ship's run
FAR_START, FAR_KNOTS = (-2.0, 2.5), 6.0  # west from here
CROSSER_MMSI, FAR_MMSI = 227000001, 227000002


# The vessels' trails as drawn, each as its points.
TRAILS = """return Object.values(window.trailcast.map._layers).filter((l) => l.options &&
    l.options.className === 'vessel-trail').map((l) => l.getLatLngs().map((p) => [p.lat, p.lng]))
    .sort((a, b) => a[0][1] - b[0][1])"""


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        failures.append(message)
    return condition


def position(x, y):
    return LAT0 + y / 60, LON0 + x / (60 * math.cos(math.radians(LAT0)))


def write_track(path, name, start, velocity, seconds, step):
    """A track of the track format: from `start` at `velocity` (knots east, north)."""
    with open(path, "w", newline="\r\n") as out:
        out.write(f"Trailcast test track\nDatum: WGS 84\nAltitude: feet\nName: {name}\n"
                  "Time stamps as date and time texts\n"
                  "latitude,longitude,flag,altitude,day number,date DDMMYY,time HHMMSS\n")
        for t in range(0, seconds + 1, step):
            lat, lon = position(start[0] + velocity[0] * t / 3600,
                                start[1] + velocity[1] * t / 3600)
            out.write(f"{lat:.7f},{lon:.7f},0,0,0,150624,{10 + t // 3600:02d}"
                      f"{t // 60 % 60:02d}{t % 60:02d}\n")


def by_hand(own, target):
    """Range, bearing, CPA and TCPA from the fix and the report as the page was sent them: the
    report moved on to the fix's moment, both on a flat frame around own ship."""
    def moment(text):
        return datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()

    def motion(v):
        return (v["knots"] * math.sin(math.radians(v["course"])),
                v["knots"] * math.cos(math.radians(v["course"])))

    east = 60 * math.cos(math.radians(own["lat"]))
    (tx, ty), (ox, oy) = motion(target), motion(own)
    hours = (moment(own["time"]) - moment(target["time"])) / 3600
    px = (target["lon"] - own["lon"]) * east + tx * hours
    py = (target["lat"] - own["lat"]) * 60 + ty * hours
    wx, wy = tx - ox, ty - oy
    speed = math.hypot(wx, wy)
    return {"range": math.hypot(px, py),
            "bearing": math.degrees(math.atan2(px, py)) % 360,
            "cpa": abs(px * wy - py * wx) / speed,
            "tcpa": -(px * wx + py * wy) / speed ** 2 * 60}


def shown(row):
    name, rng, bearing, cpa, tcpa = row["cells"]
    return {"name": name, "range": float(rng), "bearing": float(bearing.rstrip("\u00b0")),
            "cpa": float(cpa), "tcpa": float(tcpa)}


def set_limit(browser, value):
    browser.js("const i = document.getElementById('cpa-limit'); i.value = arguments[0];"
               "i.dispatchEvent(new Event('change'));", str(value))


def closing(browser):
    """Of each vessel, whether its marker and its row are marked closing."""
    rows = {r["vessel"]: r["closing"] for r in browser.js("return window.trailcast.targetRows()")}
    return {v["vessel"]: (v["closing"], rows.get(v["vessel"]))
            for v in browser.js("return window.trailcast.vessels()")}


def test_crossing(folder):
    own = os.path.join(folder, "own.plt")
    crosser = os.path.join(folder, "crosser.plt")
    far = os.path.join(folder, "far.plt")
    write_track(own, "Own ship", (0, 0), (KNOTS, 0), OWN_SECONDS, 2)
    write_track(crosser, "Crosser", CROSSER_START, (0, KNOTS), 600, 10)
    write_track(far, "Far", FAR_START, (-FAR_KNOTS, 0), 600, 10)
    with Browser() as browser, Replay(
            [PROGRAM], own, "--speed", "10", "--tiles", "none",
            "--ais", crosser, "--ais-mmsi", str(CROSSER_MMSI), "--ais-name", "CROSSER",
            "--ais", far, "--ais-mmsi", str(FAR_MMSI), "--ais-name", "FAR AWAY",
            "--ais-class", "B") as replay:
        browser.open(replay.url())
        browser.wait(lambda b: len(b.js("return window.trailcast.vessels()")) == 2,
                     "both vessels drawn")
        first = browser.driver.current_window_handle
        # A second page, once the crosser's trail has a few reports: it gets the trail so far.
        browser.wait(lambda b: b.js("return window.trailcast.vessels()[0].trail") >= 5,
                     "five reports of the crosser")
        browser.driver.switch_to.new_window("window")
        second = browser.driver.current_window_handle
        browser.open(replay.url())
        browser.wait(lambda b: len(b.js("return window.trailcast.vessels()")) == 2,
                     "both vessels on the second page")
        check(browser.js("return window.trailcast.vessels()[0].trail") >= 5,
              "the second page did not get the crosser's trail so far")
        code = replay.wait(300)
        browser.wait(lambda b: b.text("state") == "finished", "the second page to say finished")
        late_trails = browser.js(TRAILS)
        browser.driver.switch_to.window(first)
        check(code == 0, f"the program ended with {code}: {replay.stderr}")
        browser.wait(lambda b: b.text("state") == "finished", "the page to say finished")

        vessels = {v["vessel"]: v for v in browser.js("return window.trailcast.vessels()")}
        one, two = vessels[1], vessels[2]
        check("CROSSER" in one["label"] and str(CROSSER_MMSI) in one["label"],
              f"the crosser's label is {one['label']!r}")
        check("FAR AWAY" in two["label"] and str(FAR_MMSI) in two["label"],
              f"the far one's label is {two['label']!r}")
        check(one["rotation"] == "rotate(0deg)", f"the crosser is turned {one['rotation']!r}")
        check(two["rotation"] == "rotate(270deg)", f"the far one is turned {two['rotation']!r}")
        crosser_lon = position(*CROSSER_START)[1]
        check(abs(one["lon"] - crosser_lon) < 2e-6 and one["report"]["knots"] == KNOTS,
              f"the crosser is drawn at {one['lat']},{one['lon']} going "
              f"{one['report']['knots']} kn")
        check(one["trail"] >= 10, f"the crosser's trail has {one['trail']} reports")
        points = browser.js(TRAILS)
        check(points == late_trails, "the page opened mid-replay ends with other trails")
        crosser_trail = next((p for p in points if p and abs(p[0][1] - crosser_lon) < 1e-5), [])
        check(crosser_trail and all(abs(lon - crosser_lon) < 2e-6 for _, lon in crosser_trail)
              and all(a[0] < b[0] for a, b in zip(crosser_trail, crosser_trail[1:])),
              f"the crosser's trail does not run north along its track: {crosser_trail[:5]}")

        rows = browser.js("return window.trailcast.targetRows()")
        check([r["vessel"] for r in rows] == [1, 2], f"the list is not nearest first: {rows}")
        fix = browser.js("return window.trailcast.own")
        places = {"range": 0.005, "bearing": 0.5, "cpa": 0.005, "tcpa": 0.05}
        for row in rows:
            hand = by_hand(fix, vessels[row["vessel"]]["report"])
            row_shown = shown(row)
            for key, half in places.items():
                check(abs(row_shown[key] - hand[key]) <= half + 1e-9,
                      f"vessel {row['vessel']}: {key} shown {row_shown[key]}, by hand "
                      f"{hand[key]:.4f} (own {fix}, target {vessels[row['vessel']]['report']})")

        # The crossing as it was built: own ship at its last point, the crosser where it is
        # then; the CPA is the same at every moment of two straight courses.
        t = OWN_SECONDS / 3600
        px, py = CROSSER_START[0] - KNOTS * t, CROSSER_START[1] + KNOTS * t
        built = {"range": math.hypot(px, py), "bearing": math.degrees(math.atan2(px, py)) % 360,
                 "cpa": abs(CROSSER_START[0] * KNOTS - CROSSER_START[1] * -KNOTS) / math.hypot(
                     KNOTS, KNOTS),
                 "tcpa": (px * KNOTS - py * KNOTS) / (2 * KNOTS ** 2) * 60}
        row_shown = shown(rows[0])
        for key, tolerance in {"range": 0.01, "bearing": 1, "cpa": 0.01, "tcpa": 0.1}.items():
            check(abs(row_shown[key] - built[key]) <= tolerance,
                  f"the crosser's {key} is {row_shown[key]}, the crossing built has "
                  f"{built[key]:.3f}")
        check(shown(rows[1])["tcpa"] < 0, f"the far one is not going away: {rows[1]}")

        cpa = built["cpa"]
        check(browser.js("return window.trailcast.cpaLimit") == 0.5, "the limit is not 0.5 nm")
        check(closing(browser) == {1: (True, True), 2: (False, False)},
              f"at the limit of 0.5 nm: {closing(browser)}")
        set_limit(browser, round(cpa - 0.02, 2))
        check(closing(browser) == {1: (False, False), 2: (False, False)},
              f"at a limit below its CPA of {cpa:.3f}: {closing(browser)}")
        set_limit(browser, round(cpa + 0.02, 2))
        check(closing(browser) == {1: (True, True), 2: (False, False)},
              f"at a limit above its CPA of {cpa:.3f}: {closing(browser)}")
        set_limit(browser, 10)
        check(closing(browser)[2] == (False, False), "the one going away is marked closing")
        check(browser.js("return localStorage.getItem('trailcast.cpaLimitNm')") == "10",
              "the limit is not kept in the browser")

        browser.read_logs()
        errors = console_errors(browser.console)
        check(not errors, f"the page's console has errors: {errors}")


def test_scripted():
    run = {"file": "walk.plt", "total": 0, "pace": "10x", "tiles": "", "attribution": "",
           "vessels": [{"vessel": 1, "mmsi": 211000001, "name": "<b>BOLD</b> & CO", "class": "B"},
                       {"vessel": 2, "mmsi": 211000002, "name": "", "class": "A"}]}
    fix = {"n": 1, "total": 0, "time": "2024-06-15T08:00:00Z", "lat": 47.1, "lon": 11.3,
           "knots": 0.0, "kmh": 0.0, "course": 0.0, "alt": 0.0, "valid": True, "pace": "10x"}
    with PageServer(PAGE) as server, Browser() as browser:
        hub = server.hub
        browser.open(server.url)
        browser.wait(lambda b: b.text("state") == "waiting for a replay", "the page to wait")
        check(browser.js("return document.getElementById('targets').hidden"),
              "the list shows before a run with vessels")
        hub.start(run)
        hub.send_fix(fix)
        hub.send("vessel", {"vessel": 1, "time": "2024-06-15T08:00:00Z", "lat": 47.11,
                            "lon": 11.3, "knots": 0.0, "course": 123.0})
        hub.send("vessel", {"vessel": 2, "time": None, "lat": 47.09, "lon": 11.3,
                            "knots": None, "course": None})
        hub.send("vessel", {"vessel": 3, "time": None, "lat": 47.0, "lon": 11.0,
                            "knots": 1.0, "course": 1.0})
        rows = browser.wait(lambda b: len(r := b.js("return window.trailcast.targetRows()")) == 2
                            and r, "both named vessels listed")
        drawn = {v["vessel"]: v for v in browser.js("return window.trailcast.vessels()")}
        check(sorted(drawn) == [1, 2], f"the vessels drawn are {sorted(drawn)}")
        check(drawn[1]["label"] == "<b>BOLD</b> & CO 211000001",
              f"a name that would be markup is labelled {drawn[1]['label']!r}")
        check(drawn[1]["rotation"] == "" and drawn[2]["rotation"] == "",
              f"a vessel still or without a course is turned: {drawn}")
        check(drawn[2]["label"] == "MMSI 211000002 211000002",
              f"a vessel without a name is labelled {drawn[2]['label']!r}")
        still = [["<b>BOLD</b> & CO", "0.60", "0\u00b0", "0.60", "0.0"],
                 ["MMSI 211000002", "0.60", "180\u00b0", "0.60", "0.0"]]
        check([r["cells"] for r in rows] == still, f"the rows of two vessels lying still: {rows}")

        set_limit(browser, 1.5)
        browser.driver.refresh()
        browser.wait(lambda b: b.js("return document.getElementById('cpa-limit').value") == "1.5",
                     "the limit read back after a reload")
        browser.js("localStorage.setItem('trailcast.cpaLimitNm', 'abc')")
        browser.driver.refresh()
        browser.wait(lambda b: b.js("return window.trailcast && window.trailcast.cpaLimit") == 0.5,
                     "the default for a stored limit that is no number")

        hub.start({k: v for k, v in run.items() if k != "vessels"})
        browser.wait(lambda b: b.js("return document.getElementById('targets').hidden"),
                     "a new run without vessels to hide the list")
        check(browser.js("return window.trailcast.vessels().length") == 0,
              "a new run without vessels still draws the old ones")
        browser.read_logs()
        errors = console_errors(browser.console)
        check(not errors, f"the page's console has errors: {errors}")


def main():
    with tempfile.TemporaryDirectory(prefix="trailcast-vessels-") as folder:
        for test in (lambda: test_crossing(folder), test_scripted):
            try:
                test()
            except Exception:
                traceback.print_exc()
                failures.append("a test raised")
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("page_vessels: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
