#!/usr/bin/env python3
"""The live map page in headless Chromium, following a real replay (`--http 0 --stdout`):

- the marker moves along the track: at two moments the position drawn is that of the fix the
  program sent (its sentences on standard output), within a pixel or two, and it moved between;
  the view follows it (the marker in sight, beside the panel);
  the panel shows that fix's time and count; the line holds the points sent so far, in order;
- a second page opened mid-replay catches up: the line from the track's first point, the marker
  where the first page has it;
- both pages say "finished" at the end, with every point in the line and the last fix shown;
- unpaced (natively, the track through a FIFO that is written once the page is open): the
  page ends with the last fix shown and the whole line;
- no error in either page's console, and nothing requested from a host but the program;
- across the date line: one line on, not back across the world, with the marker at its end, in
  sight in a narrow window too;
- --sentences full: the sky plot shows the satellites of the fix's GSV, those of its GSA filled,
  each at its azimuth and elevation;
- tiles: none, a loopback tile server that refuses connections, one that never answers and one
  that serves tiles: the graticule exactly when no tile is shown, and the scale bar always.

Usage: page_replay.py SOURCE_DIR PROGRAM [RUNNER...]   (Wine for the Windows program)
"""
import math
import os
import socket
import struct
import sys
import tempfile
import threading
import traceback
import zlib
from http.server import BaseHTTPRequestHandler
from urllib.parse import urlsplit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, console_errors  # noqa: E402
from page_server import QuietServer  # noqa: E402
from replay import Replay  # noqa: E402

SOURCE = sys.argv[1]
PROGRAM = sys.argv[2]
RUNNER = sys.argv[3:]
COMMAND = [*RUNNER, PROGRAM]


def sample(name):
    path = os.path.join(SOURCE, "samples", name)
    # Under Wine the file is reached through drive Z:.
    return "Z:" + path.replace("/", "\\") if RUNNER else path


TRACK = sample("alpine-ride.plt")
SHORT_TRACK = sample("harbour-walk-south-west.plt")
DATE_LINE_TRACK = sample("pacific-hop.plt")
failures = []

# What the page shows, read in one go so that it is one moment's.
SNAPSHOT = """
const t = window.trailcast;
if (!t || !t.marker) return null;
const map = t.map;
const box = map.getContainer().getBoundingClientRect();
const icon = document.querySelector('#map .position').getBoundingClientRect();
const center = map.getCenter();
const size = map.getSize();
const text = (id) => document.getElementById(id).textContent;
return {
  n: t.marker.n, lat: t.marker.lat, lon: t.marker.lon,
  line: t.line, points: t.linePoints(),
  drawn: [icon.left + icon.width / 2 - box.left, icon.top + icon.height / 2 - box.top],
  center: [center.lat, center.lng], zoom: map.getZoom(), size: [size.x, size.y],
  panel: ((r) => [r.left - box.left, r.top - box.top, r.right - box.left, r.bottom - box.top])(
    document.getElementById('panel').getBoundingClientRect()),
  time: text('time'), count: text('count'), state: text('state'),
};
"""


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        failures.append(message)
    return condition


def near(lat, lon, fix, tolerance=1e-5):
    """A position drawn is the fix's, the longitude taken on any copy of the world (the page
    goes on past 180 degrees across the date line)."""
    return (abs(lat - fix.lat) < tolerance
            and abs((lon - fix.lon + 540) % 360 - 180) < tolerance)


def container_point(lat, lon, view):
    """Where Leaflet's spherical Mercator puts a position in the map's container."""
    def world(lat, lon):
        scale = 256 * 2 ** view["zoom"]
        sin = math.sin(math.radians(max(-85.0511287798, min(85.0511287798, lat))))
        return (scale * (lon + 180) / 360,
                scale * (0.5 - math.log((1 + sin) / (1 - sin)) / (4 * math.pi)))
    x, y = world(lat, lon)
    cx, cy = world(*view["center"])
    return x - cx + view["size"][0] / 2, y - cy + view["size"][1] / 2


def check_moment(replay, view, label):
    """The page's view at one moment against the fixes the program sent."""
    n = view["n"]
    fix = replay.fix(n)
    check(near(view["lat"], view["lon"], fix),
          f"{label}: marker at {view['lat']:.6f},{view['lon']:.6f}, fix {n} sent at "
          f"{fix.lat:.6f},{fix.lon:.6f}")
    x, y = container_point(fix.lat, fix.lon + 360 * round((view["lon"] - fix.lon) / 360), view)
    dx, dy = view["drawn"][0] - x, view["drawn"][1] - y
    check(math.hypot(dx, dy) <= 2, f"{label}: the marker is drawn {dx:.1f},{dy:.1f} px from fix {n}")
    in_sight(view, label)
    check(fix.iso_time() is not None and fix.iso_time() in view["time"],
          f"{label}: the panel shows {view['time']!r}, fix {n} was sent at {fix.iso_time()}")
    check(view["count"].split(" ")[0] == str(n), f"{label}: the count is {view['count']!r} at fix {n}")
    check_line(replay, view["points"], n, label)


def in_sight(view, label):
    """The view follows: the marker is in sight, not under the panel."""
    x, y = view["drawn"]
    left, top, right, bottom = view["panel"]
    check(0 <= x <= view["size"][0] and 0 <= y <= view["size"][1]
          and not (left <= x <= right and top <= y <= bottom),
          f"{label}: the marker is drawn at {view['drawn']}, out of sight (panel at {view['panel']})")


def check_line(replay, points, n, label):
    """The line holds at least the n points sent, each where its fix was."""
    if not check(len(points) >= n, f"{label}: the line has {len(points)} points at fix {n}"):
        return
    replay.fix(n)
    for i, (point, fix) in enumerate(zip(points[:n], replay.fixes()[:n])):
        if not check(near(point[0], point[1], fix),
                     f"{label}: point {i + 1} of the line is {point}, its fix {fix.lat},{fix.lon}"):
            return


def only_program(browser, url):
    """Every request of the page went to the program."""
    origin = urlsplit(url).netloc
    for request in browser.requests:
        parts = urlsplit(request)
        if parts.scheme in ("http", "https", "ws", "wss"):
            check(parts.netloc == origin, f"the page asked {request}, not the program at {origin}")


def test_replay():
    """--speed 20: two moments, a second page mid-replay, the end."""
    with Replay(COMMAND, TRACK, "--speed", "20", "--tiles", "none",
                "--sentences", "standard") as replay, Browser() as browser:
        url = replay.url()
        browser.open(url)
        first = browser.driver.current_window_handle
        one = browser.wait(lambda b: (v := b.js(SNAPSHOT)) and v["n"] >= 10 and v, "fix 10")
        check_moment(replay, one, "first moment")
        sent_before = replay.sent()
        two = browser.wait(lambda b: (v := b.js(SNAPSHOT)) and v["n"] >= one["n"] + 40 and v,
                           "40 fixes more")
        check_moment(replay, two, "second moment")
        check((one["lat"], one["lon"]) != (two["lat"], two["lon"]),
              "the marker did not move between the two moments")
        check(two["n"] >= sent_before - 10,
              f"the page shows fix {two['n']} when the program had sent {sent_before}")

        # A second page, opened mid-replay.
        browser.driver.switch_to.new_window("window")
        second = browser.driver.current_window_handle
        browser.open(url)
        late = browser.wait(lambda b: b.js(SNAPSHOT), "the second page's marker")
        check(late["n"] > two["n"], "the second page opened after the second moment")
        check_line(replay, late["points"], late["n"], "the second page")
        # The two pages side by side: the first one's fix lies between two readings of the other.
        before = browser.js(SNAPSHOT)
        browser.driver.switch_to.window(first)
        other = browser.js(SNAPSHOT)
        browser.driver.switch_to.window(second)
        after = browser.js(SNAPSHOT)
        check(before["n"] - 3 <= other["n"] <= after["n"] + 3,
              f"the first page shows fix {other['n']}, the second {before['n']} then {after['n']}")

        # The end, on both pages.
        code = replay.wait(600)
        check(code == 0, f"the program ended with {code}: {replay.stderr}")
        fixes = replay.fixes()
        last = fixes[-1]
        for handle, name in ((first, "the first page"), (second, "the second page")):
            browser.driver.switch_to.window(handle)
            browser.wait(lambda b: b.text("state") == "finished", f"{name} to say finished")
            end = browser.js(SNAPSHOT)
            check(end["n"] == len(fixes), f"{name} ends at fix {end['n']} of {len(fixes)}")
            check(end["line"] == len(fixes), f"{name}'s line has {end['line']} points, "
                  f"{len(fixes)} were sent")
            check(near(end["lat"], end["lon"], last),
                  f"{name}'s marker is not at the last fix")
            in_sight(end, name)
            check(end["count"] in (f"{len(fixes)} of {len(fixes)}", str(len(fixes))),
                  f"{name} counts {end['count']!r} at the end")
            errors = console_errors(browser.read_logs())
            check(not errors, f"{name}'s console: {errors}")
        only_program(browser, url)


UNPACED_POINTS = 20000


def write_track(path):
    try:
        with open(path, "w", encoding="ascii", newline="\r\n") as track:
            track.write("Trailcast test track\nDatum: WGS 84\nAltitude: feet\nName: Long walk\n"
                        "Recorded every second\nlatitude,longitude,flag,altitude,day number,,\n")
            for i in range(UNPACED_POINTS):
                track.write(f"{59.3 + i * 1e-5:.7f},{18.0 + i * 2e-5:.7f},0,30.0,"
                            f"{46221.375 + i / 86400:.10f},,\n")
    except BrokenPipeError:
        pass  # the replay was ended before it read it all


def test_unpaced():
    """Unpaced: the page ends with the last fix and the whole line."""
    if RUNNER:
        return  # the track comes through a FIFO
    with tempfile.TemporaryDirectory() as folder:
        fifo = os.path.join(folder, "long-walk.plt")
        os.mkfifo(fifo)
        with Replay(COMMAND, fifo, "--tiles", "none", "--sentences", "standard") as replay, \
                Browser() as browser:
            url = replay.url()
            browser.open(url)
            browser.wait(lambda b: b.read_logs() is not None and
                         any(r.endswith("/events") for r in b.requests), "the page's event stream")
            writer = threading.Thread(target=write_track, args=(fifo,), daemon=True)
            writer.start()
            code = replay.wait(600)
            writer.join(60)
            check(code == 0, f"unpaced: the program ended with {code}: {replay.stderr}")
            fixes = replay.fixes()
            check(len(fixes) == UNPACED_POINTS, f"unpaced: {len(fixes)} fixes sent")
            browser.wait(lambda b: b.text("state") == "finished", "unpaced: the page to say finished")
            end = browser.js(SNAPSHOT)
            check(end["n"] == len(fixes), f"unpaced: the page ends at fix {end['n']} of {len(fixes)}")
            check(near(end["lat"], end["lon"], fixes[-1]), "unpaced: the marker is not at the last fix")
            check(end["line"] == UNPACED_POINTS,
                  f"unpaced: the line has {end['line']} points of {UNPACED_POINTS}")
            check(all(near(p[0], p[1], f) for p, f in zip(end["points"], fixes)),
                  "unpaced: the line is not the fixes' points")
            check(end["count"] == str(len(fixes)), f"unpaced: the count is {end['count']!r}")
            errors = console_errors(browser.read_logs())
            check(not errors, f"unpaced: the console: {errors}")


def test_date_line():
    """Across the date line: the line goes on to the next copy of the world, the marker too (in a
    narrow window, where the panel lies along the bottom)."""
    with Replay(COMMAND, DATE_LINE_TRACK, "--speed", "100", "--tiles", "none",
                "--sentences", "standard") as replay, Browser(480, 800) as browser:
        browser.open(replay.url())
        check(replay.wait(600) == 0, f"the program failed: {replay.stderr}")
        browser.wait(lambda b: b.text("state") == "finished", "finished")
        end = browser.js(SNAPSHOT)
        fixes = replay.fixes()
        check(end["line"] == len(fixes), f"the line has {end['line']} points of {len(fixes)}")
        check_line(replay, end["points"], len(fixes), "across the date line")
        points = end["points"]
        jumps = [(a, b) for a, b in zip(points, points[1:]) if abs(b[1] - a[1]) > 1]
        check(not jumps, f"the line jumps across the world: {jumps[:2]}")
        check(points and abs(end["lon"] - points[-1][1]) < 1,
              f"the marker at {end['lon']} is on another copy of the world than the line")
        in_sight(end, "across the date line")
        check(not console_errors(browser.read_logs()), "errors in the console")


def test_sky():
    """--sentences full: the sky plot of the fix shown is the sky of its GSV and GSA."""
    script = """
const t = window.trailcast;
if (!t || !t.marker || document.getElementById('sky').hidden) return null;
return {n: t.marker.n, sats: [...document.querySelectorAll('#skyplot .sat')].map((g) => {
  const c = g.querySelector('circle');
  return [Number(g.dataset.prn), g.classList.contains('used'),
          Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))];
}), dop: document.getElementById('dop').textContent};
"""
    with Replay(COMMAND, SHORT_TRACK, "--speed", "20", "--tiles", "none",
                "--sentences", "full") as replay, Browser() as browser:
        browser.open(replay.url())
        shown = browser.wait(lambda b: (v := b.js(script)) and v["n"] >= 5 and v, "the sky plot")
        fix = replay.fix(shown["n"])
        check(fix.sats, f"fix {shown['n']} has no GSV on standard output")
        prns = {prn for prn, *_ in shown["sats"]}
        check(prns == set(fix.sats), f"the plot shows {sorted(prns)}, the GSV {sorted(fix.sats)}")
        for prn, used, x, y in shown["sats"]:
            el, az = fix.sats.get(prn, (None, None))
            check(used == (prn in fix.used), f"satellite {prn} drawn {'used' if used else 'unused'}")
            if el is None or az is None:
                continue
            r = 84 * (90 - el) / 90
            ex, ey = r * math.sin(math.radians(az)), -r * math.cos(math.radians(az))
            check(math.hypot(x - ex, y - ey) < 0.2,
                  f"satellite {prn} (elevation {el}, azimuth {az}) drawn at {x},{y}")
        check("PDOP" in shown["dop"], f"no DOPs under the plot: {shown['dop']!r}")
        check(not console_errors(browser.read_logs()), "errors in the console with the sky")


def solid_png(width, height, rgb):
    """A PNG of one colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class TileServer:
    """Tiles on loopback: `serve` a small PNG for every tile, `hang` accept and never answer,
    or `refuse` (nothing listening)."""

    def __init__(self, mode):
        self.mode = mode
        self.sockets = []
        if mode == "refuse":
            with socket.socket() as s:
                s.bind(("127.0.0.1", 0))
                self.port = s.getsockname()[1]
            return
        if mode == "hang":
            self.listener = socket.socket()
            self.listener.bind(("127.0.0.1", 0))
            self.listener.listen(64)
            self.port = self.listener.getsockname()[1]
            return
        png = solid_png(256, 256, (170, 211, 223))

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "image/png")
                self.send_header("Content-Length", str(len(png)))
                self.end_headers()
                self.wfile.write(png)

        self.httpd = QuietServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self):
        return f"http://127.0.0.1:{self.port}/{{z}}/{{x}}/{{y}}.png"

    def close(self):
        if self.mode == "hang":
            self.listener.close()
        elif self.mode == "serve":
            self.httpd.shutdown()
            self.httpd.server_close()


def test_tiles():
    """The background: tiles when they load, else the graticule; the scale bar always."""
    script = """
const t = window.trailcast;
if (!t || !t.marker) return null;
return {offline: t.offline,
        labels: document.querySelectorAll('#map .graticule-label').length,
        lines: document.querySelectorAll('#map .graticule-line').length,
        scale: document.querySelectorAll('#map .leaflet-control-scale-line').length,
        tiles: document.querySelectorAll('#map img.leaflet-tile-loaded').length,
        tilesShown: getComputedStyle(document.querySelector('#map .leaflet-tile-pane')).display
                    !== 'none'};
"""
    cases = [  # mode, whether tiles are shown in the end
        ("none", False),
        ("refuse", False),
        ("hang", False),
        ("serve", True),
    ]
    for mode, online in cases:
        server = TileServer(mode) if mode != "none" else None
        tiles = server.url() if server else "none"
        try:
            with Replay(COMMAND, SHORT_TRACK, "--speed", "5", "--tiles", tiles) as replay, \
                    Browser() as browser:
                browser.open(replay.url())
                if online:
                    view = browser.wait(lambda b: (v := b.js(script)) and v["tiles"] > 0 and v,
                                        f"tiles from the {mode} server")
                else:
                    view = browser.wait(lambda b: (v := b.js(script)) and v["offline"] and v,
                                        f"the graticule with tiles {mode}")
                check(view["scale"] >= 1, f"tiles {mode}: no scale bar")
                if online:
                    check(not view["offline"] and view["lines"] == 0 and view["tilesShown"],
                          f"tiles {mode}: the graticule is shown over tiles that load: {view}")
                else:
                    check(view["lines"] >= 2 and view["labels"] >= 2 and not view["tilesShown"],
                          f"tiles {mode}: no graticule on a plain background: {view}")
                allowed = [f"127.0.0.1:{server.port}"] if server else []
                errors = console_errors(browser.read_logs(), allowed)
                check(not errors, f"tiles {mode}: errors in the console: {errors}")
        finally:
            if server:
                server.close()


def main():
    for test in (test_replay, test_unpaced, test_date_line, test_sky, test_tiles):
        print(f"-- {test.__doc__.splitlines()[0]}", flush=True)
        try:
            test()
        except Exception:
            traceback.print_exc()
            failures.append(f"{test.__name__} raised")
    print(f"{len(failures)} failure(s)" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
