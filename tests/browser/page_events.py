#!/usr/bin/env python3
"""The live map page in headless Chromium against scripted events (page_server stands in for the
program), for what a replay does not show on demand:

- a page opened before any run waits for one, then follows it;
- a stream dropped mid-run (as the program drops a page that does not keep up): the page
  reconnects, is sent the run and the points again, and draws each point once;
- a stream refused (503: the program follows as many pages as it takes): the page says so and
  tries again by itself, where the browser would give up;
- a new run starts the page afresh: its file, its points only, its count;
- the panel: a count without a total, "no fix" and the grey marker while the fix is lost, a fix
  without time, course or altitude, the sky plot hidden when a fix has no sky, "cancelled";
- a page opened after the end shows the whole run and its end at once;
- the program gone after the end: the page stops reconnecting and says so;
- no error in the console.

Usage: page_events.py SOURCE_DIR
"""
import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, console_errors, wait_until  # noqa: E402
from page_server import PageServer  # noqa: E402

PAGE = os.path.join(sys.argv[1], "web", "page")
DASH = "\u2013"
failures = []

STATE = """
const t = window.trailcast;
const el = document.querySelector('#map .position');
const text = (id) => document.getElementById(id).textContent;
return {marker: t.marker, line: t.line, points: t.linePoints(),
        lost: !!el && el.classList.contains('lost'),
        heading: !!el && !el.classList.contains('no-heading'),
        sky: !document.getElementById('sky').hidden,
        sats: document.querySelectorAll('#skyplot .sat').length,
        file: text('file'), time: text('time'), count: text('count'), state: text('state'),
        course: text('course'), alt: text('alt'), knots: text('knots'), kmh: text('kmh'),
        pace: text('pace'), link: text('link')};
"""


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        failures.append(message)
    return condition


def run_event(file, total, pace="10x"):
    return {"file": file, "total": total, "pace": pace, "tiles": "", "attribution": ""}


def point(i):
    return [round(47.1 + i * 0.0002, 6), round(11.3 + i * 0.0003, 6)]


def fix(n, total=0, **fields):
    lat, lon = point(n - 1)
    event = {"n": n, "total": total, "time": f"2024-06-15T08:{n // 60 % 60:02d}:{n % 60:02d}Z",
             "lat": lat, "lon": lon, "knots": 5.2, "kmh": 9.6, "course": 45.0, "alt": 12.0,
             "valid": True, "pace": "10x"}
    event.update(fields)
    return event


def feed(hub, first, last, total=0):
    """Points first..last (from 1) read and sent."""
    hub.track([point(i - 1) for i in range(first, last + 1)])
    for n in range(first, last + 1):
        hub.send_fix(fix(n, total))


def state(browser):
    return browser.js(STATE)


def wait_fix(browser, n, what):
    return browser.wait(lambda b: (s := state(b))["marker"] and s["marker"]["n"] == n and s, what)


def test_scenario(server, browser):
    hub = server.hub
    # Opened before any run (the window's server waits for its first Start).
    browser.open(server.url)
    browser.wait(lambda b: b.text("state") == "waiting for a replay", "the page to wait for a run")
    hub.start(run_event("walk.txt", 0))
    feed(hub, 1, 100)
    s = browser.wait(lambda b: (s := state(b))["line"] == 100 and s, "the first 100 points")
    check(s["count"] == "100", f"a count without a total reads {s['count']!r}")
    check(s["state"] == "replaying" and s["file"] == "walk.txt", f"the panel: {s}")

    # The stream dropped: the page comes back and draws every point once.
    hub.drop_all()
    wait_until(lambda: server.connections >= 2 and hub.connected() == 1, "the page to reconnect")
    browser.wait(lambda b: state(b)["line"] == 100, "the points again after the reconnection")
    feed(hub, 101, 120)
    s = wait_fix(browser, 120, "fix 120 after the reconnection")
    browser.wait(lambda b: state(b)["line"] >= 120, "the line after the reconnection")
    s = state(browser)
    check(s["points"] == [point(i) for i in range(120)],
          f"after a reconnection the line has {s['line']} points, 120 were read")

    # Refused (the program follows as many pages as it takes): the browser gives up on the
    # stream, the page says so and tries again later.
    server.refuse = True
    hub.drop_all()
    browser.wait(lambda b: "trying again" in state(b)["link"], "the page to say it was refused")
    before = server.connections
    server.refuse = False
    wait_until(lambda: server.connections > before and hub.connected() == 1,
               "the page to connect again after a refusal")
    browser.wait(lambda b: state(b)["link"] == "", "the page to be connected")
    s = state(browser)
    check(s["line"] == 120 and s["marker"]["n"] == 120,
          f"after a refusal the page has {s['line']} points and fix {s['marker']['n']}")

    # The fix lost, then without time, course and altitude, then with a sky, then without.
    hub.send_fix(fix(121, valid=False, knots=None, kmh=None))
    s = wait_fix(browser, 121, "the lost fix")
    check(s["state"] == "no fix" and s["lost"], f"a lost fix shows {s['state']!r}, lost={s['lost']}")
    check(s["knots"] == DASH and s["kmh"] == DASH, f"a lost fix's speed reads {s['knots']}")
    hub.send_fix(fix(122, time=None, course=None, alt=None, knots=0.0, kmh=0.0))
    s = wait_fix(browser, 122, "a fix without time")
    check(s["state"] == "replaying" and not s["lost"], f"the fix back shows {s['state']!r}")
    check(s["time"] == DASH and s["course"] == DASH and s["alt"] == DASH and not s["heading"],
          f"a fix without time, course, altitude: {s}")
    sky = {"sats": [{"prn": 3, "el": 60, "az": 90, "snr": 40, "used": True},
                    {"prn": 17, "el": 5, "az": 200, "snr": None, "used": False}],
           "pdop": 2.1, "hdop": 1.2, "vdop": 1.7}
    hub.send_fix(fix(123, sky=sky))
    s = wait_fix(browser, 123, "a fix with a sky")
    check(s["sky"] and s["sats"] == 2 and s["heading"], f"the sky of two satellites: {s}")
    hub.send_fix(fix(124))
    s = wait_fix(browser, 124, "a fix without a sky")
    check(not s["sky"], "the sky plot stays after a fix without one")

    # A new run: its own file, points and count only.
    hub.start(run_event("second.gpx", 10, "5x"))
    hub.track([[-33.9, 151.2], [-33.9001, 151.2002]])
    hub.send_fix({**fix(1, 10), "lat": -33.9, "lon": 151.2})
    s = wait_fix(browser, 1, "the new run's first fix")
    browser.wait(lambda b: state(b)["line"] == 2, "the new run's line")
    s = state(browser)
    check(s["file"] == "second.gpx" and s["count"] == "1 of 10" and s["pace"] == "10x",
          f"the new run's panel: {s['file']!r} {s['count']!r} {s['pace']!r}")
    check(s["points"] == [[-33.9, 151.2], [-33.9001, 151.2002]],
          f"the new run's line: {s['points']}")
    hub.finish("cancelled")
    browser.wait(lambda b: state(b)["state"] == "cancelled", "cancelled")

    # A page opened after the end sees all of it at once.
    browser.driver.switch_to.new_window("window")
    browser.open(server.url)
    s = browser.wait(lambda b: (s := state(b))["state"] == "cancelled" and s["line"] == 2 and s,
                     "the late page's end")
    check(s["marker"] and s["marker"]["n"] == 1, f"the late page's marker: {s['marker']}")

    # The program gone: the page says so rather than knocking on a closed port for ever.
    hub.drop_all()
    browser.wait(lambda b: "ended" in state(b)["link"], "the page to say the program ended")
    # The browser's own report of the refusal is expected.
    errors = console_errors(browser.read_logs(), ["/events - Failed to load resource: the server "
                                                  "responded with a status of 503"])
    check(not errors, f"errors in the console: {errors}")


def main():
    try:
        with PageServer(PAGE) as server, Browser() as browser:
            test_scenario(server, browser)
    except Exception:
        traceback.print_exc()
        failures.append("the scenario raised")
    print(f"{len(failures)} failure(s)" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
