#!/usr/bin/env python3
"""The event stream of a paced replay as pages see it: every fix sent, in order, each with the
sentences standard output carried and the fields read from them, then the end; a page opened
mid-replay gets the run, the track's points so far, the last fix, and from then on all the
others; the track line is the file's points. And --http leaves standard output as it was.
"""
import os
import signal
import subprocess

from webtest import (RUNNER, EventStream, Replay, check, command, fail, finish, plt_points,
                     same_points, sample, stdout_cycles)

TRACK = sample("alpine-ride.plt")
SPAN = ["--stop-at", "+4:00"]  # 121 points, 12 s at 20 times the recorded pace


def degrees(text, hemisphere):
    value = float(text)
    whole = int(value // 100)
    result = whole + (value - whole * 100) / 60
    return -result if hemisphere in "SW" else result


def check_fixes(name, fixes, cycles, total):
    """The fixes a page got are the cycles standard output has, from its first one on."""
    if not check(fixes, f"{name}: no fix"):
        return
    first = fixes[0]["n"]
    check(first <= len(cycles), f"{name}: first fix {first} of {len(cycles)}")
    expected = cycles[first - 1:]
    check(len(fixes) == len(expected),
          f"{name}: {len(fixes)} fixes from n={first}, standard output has {len(expected)}")
    for i, (fix, cycle) in enumerate(zip(fixes, expected)):
        if fix["sentences"] != cycle:
            fail(f"{name}: fix {fix['n']} sent {fix['sentences']}, standard output {cycle}")
            return
        check(fix["n"] == first + i, f"{name}: fix {fix['n']} after {first + i - 1}")
        check(fix["total"] == total, f"{name}: total {fix['total']}, not {total}")
        gga = cycle[0].split("*")[0].split(",")
        check(abs(fix["lat"] - degrees(gga[2], gga[3])) < 1e-6 and
              abs(fix["lon"] - degrees(gga[4], gga[5])) < 1e-6,
              f"{name}: fix {fix['n']} at {fix['lat']},{fix['lon']}, not the GGA's {gga[2:6]}")
        rmc = next(s for s in cycle if s[3:6] == "RMC").split("*")[0].split(",")
        t, d = rmc[1], rmc[9]
        stamp = f"20{d[4:6]}-{d[2:4]}-{d[0:2]}T{t[0:2]}:{t[2:4]}:{t[4:6]}"
        check(fix["time"] is not None and fix["time"].startswith(stamp),
              f"{name}: fix {fix['n']} time {fix['time']}, RMC says {stamp}")
        check(abs(fix["knots"] - float(rmc[7])) < 0.051 and fix["valid"] is True,
              f"{name}: fix {fix['n']} {fix['knots']} kn, RMC {rmc[7]}")


def every_fix_in_order(sentences, sky):
    """One page from the start; standard output of the same run to compare with."""
    replay = Replay(TRACK, "--http", "0", "--speed", "20", "--sentences", sentences, *SPAN)
    page = EventStream(replay.address())
    check(replay.finish() == 0, f"--sentences {sentences}: status {replay.process.returncode}")
    check(page.wait_closed(30), f"--sentences {sentences}: the stream stays open after the end")
    cycles = stdout_cycles(replay.out)
    check("text/event-stream" in (page.headers or ""), f"headers {page.headers!r}")
    check("access-control" not in (page.headers or "").lower(), f"headers {page.headers!r}")
    names = [name for name, _ in page.events]
    check(names[0] == "run", f"first event {names[:1]}")
    run = page.events[0][1]
    check(run == {"file": "alpine-ride.plt", "total": 400, "pace": "20x",
                  "tiles": "https://tile.openstreetmap.org/{z}/{x}/{y}.png",
                  "attribution": "&copy; OpenStreetMap contributors"}, f"run {run}")
    check(page.events[-1] == ("end", {"result": "finished"}), f"last {page.events[-1:]}")
    fixes = page.named("fix")
    check_fixes(f"--sentences {sentences}", fixes, cycles, 400)
    check(all(("sky" in fix) == sky for fix in fixes), f"--sentences {sentences}: sky or not")
    if sky and fixes:
        check(fixes[-1]["sky"]["sats"] and fixes[-1]["sky"]["pdop"] is not None,
              f"sky {fixes[-1]['sky']}")
    points = [tuple(p) for event in page.named("track") for p in event["points"]]
    check(same_points(points[:len(cycles)], plt_points(TRACK, len(cycles))),
          f"the track line is not the file's points: {points[:3]}")


def late_page():
    replay = Replay(TRACK, "--http", "0", "--speed", "20", "--sentences", "standard", *SPAN)
    first = EventStream(replay.address())
    check(first.wait(lambda s: len(s.named("fix")) >= 40, 60), "the first page got 40 fixes")
    late = EventStream(replay.address())
    check(replay.finish() == 0, f"status {replay.process.returncode}")
    first.wait_closed(30)
    late.wait_closed(30)
    names = [name for name, _ in late.events]
    fixes_at = names.index("fix")
    check(names[0] == "run" and set(names[1:fixes_at]) == {"track"},
          f"a late page gets the run, then the points so far: {names[:fixes_at + 1]}")
    caught_up = [tuple(p) for _, e in late.events[1:fixes_at] for p in e["points"]]
    n = late.events[fixes_at][1]["n"]
    check(n >= 40 and len(caught_up) >= n, f"caught up {len(caught_up)} points at fix {n}")
    check(same_points(caught_up, plt_points(TRACK, len(caught_up))),
          "the points so far are the file's")
    all_points = [tuple(p) for e in late.named("track") for p in e["points"]]
    check(all_points == [tuple(p) for e in first.named("track") for p in e["points"]],
          "both pages have the same track line")
    check_fixes("late page", late.named("fix"), stdout_cycles(replay.out), 400)
    check(late.events[-1] == ("end", {"result": "finished"}), f"last {late.events[-1:]}")


def faults_leave_the_track_line():
    """The line is the recorded track: the noise, an outage (whose check reads the file once
    more first) and the start point move only the fixes."""
    replay = Replay(TRACK, "--http", "0", "--speed", "40", "--sentences", "standard", "--quiet",
                    "--noise", "30", "--outage", "+10..+20", "--from", "3", *SPAN)
    page = EventStream(replay.address())
    check(replay.finish() == 0, f"faults: status {replay.process.returncode}")
    page.wait_closed(30)
    points = [tuple(p) for e in page.named("track") for p in e["points"]]
    check(same_points(points[:121], plt_points(TRACK, 121)),
          f"faults: the track line holds {len(points)} points, not the file's")
    fixes = page.named("fix")
    check(any(not f["valid"] for f in fixes) and any(f["valid"] for f in fixes),
          "faults: the outage's fixes are not valid, the others are")
    moved = [f for f, p in zip(fixes, points[2:]) if abs(f["lat"] - p[0]) > 1e-5]
    check(len(moved) > len(fixes) // 2, "faults: the noise moved the fixes")


def cancelled():
    """Ctrl-C: the pages read "cancelled"."""
    replay = Replay(TRACK, "--http", "0", "--speed", "20", "--quiet")
    page = EventStream(replay.address())
    check(page.wait(lambda s: len(s.named("fix")) >= 3, 60), "fixes before Ctrl-C")
    replay.process.send_signal(signal.SIGINT)
    check(replay.finish() == 0, f"Ctrl-C: status {replay.process.returncode}")
    page.wait_closed(30)
    check(page.events and page.events[-1] == ("end", {"result": "cancelled"}),
          f"Ctrl-C: last {page.events[-1:]}")


def tiles_none_and_unpaced_output_unchanged():
    plain = subprocess.run(command(TRACK), capture_output=True, timeout=120)
    paged = subprocess.run(command(TRACK, "--http", "0", "--tiles", "none"), capture_output=True,
                           timeout=120)
    check(paged.returncode == 0, f"unpaced --http: status {paged.returncode} {paged.stderr!r}")
    check(paged.stdout == plain.stdout and plain.stdout,
          "--http changes what standard output is sent")
    replay = Replay(TRACK, "--http", "0", "--tiles", "none", "--speed", "20", *SPAN)
    page = EventStream(replay.address())
    check(page.wait(lambda s: s.events, 60), "an event")
    check(page.events[0][1]["tiles"] == "" and page.events[0][1]["attribution"] == "",
          f"--tiles none: {page.events[0]}")
    replay.stop()


every_fix_in_order("standard", sky=False)
every_fix_in_order("full", sky=True)
late_page()
tiles_none_and_unpaced_output_unchanged()
faults_leave_the_track_line()
if not RUNNER:  # Ctrl-C reaches the Windows program only from a console
    cancelled()
finish()
