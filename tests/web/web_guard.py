#!/usr/bin/env python3
"""The page server against pages that hold on: streams that never read do not keep a page out
when there are as many as it takes; a slow page does not hold an unpaced replay, and still ends
with the whole line, the last fix and the end; Ctrl-C or SIGTERM while the way out waits for a
page that never reads ends it at once. The track of an unpaced replay comes through a FIFO, so
that the pages are there before it begins.
"""
import os
import select
import signal
import socket
import tempfile
import threading
import time

from webtest import EventStream, Replay, check, finish, sample

MAX_PAGES = 128
POINTS = 20000  # some 8 MB of fix events: far more than a page's queue of 1 MiB
# Points enough that their line (some 7 MB) is more than the sockets between a page that never
# reads and the program hold.
STALLING_POINTS = 300000


def write_track(path, points=POINTS):
    try:
        with open(path, "w", encoding="ascii", newline="\r\n") as track:
            track.write("Trailcast test track\nDatum: WGS 84\nAltitude: feet\nName: Long walk\n"
                        "Recorded every second\nlatitude,longitude,flag,altitude,day number,,\n")
            for i in range(points):
                track.write(f"{59.3 + i * 1e-5:.7f},{18.0 + i * 2e-5:.7f},0,30.0,"
                            f"{46221.375 + i / 86400:.10f},,\n")
    except BrokenPipeError:
        pass  # the replay was ended before it read it all


class FifoReplay:
    """An unpaced replay of the long track through a FIFO: the pages connect, then it begins."""

    def __init__(self, folder, points=POINTS):
        self.points = points
        self.fifo = os.path.join(folder, f"track-{time.monotonic_ns()}.plt")
        os.mkfifo(self.fifo)
        self.replay = Replay(self.fifo, "--http", "0", "--sentences", "standard",
                             stdout=open(os.devnull, "wb"))
        self.address = self.replay.address()

    def begin(self):
        self.writer = threading.Thread(target=write_track, args=(self.fifo, self.points),
                                       daemon=True)
        self.writer.start()


def one_gave_way(streams, timeout=30):
    """Reads the streams left unread until the server closes one of them: answers whether it did.
    Which gives way is the server's choice (the one whose write has waited longest), and which
    that is depends on how the system drained them."""
    deadline = time.monotonic() + timeout
    sockets = {stream.socket: stream for stream in streams}
    while time.monotonic() < deadline:
        readable, _, _ = select.select(list(sockets), [], [], max(0, deadline - time.monotonic()))
        for sock in readable:
            try:
                if not sock.recv(1 << 16):
                    return True
            except OSError:
                return True
    return False


def joined(stream):
    """Waits until the server took the stream on: its head came (peeked at, not read)."""
    stream.socket.settimeout(30)
    while b"\r\n\r\n" not in stream.socket.recv(4096, socket.MSG_PEEK):
        pass


def never_reading_streams_do_not_lock_the_page_out():
    replay = Replay(sample("alpine-ride.plt"), "--http", "0", "--speed", "1", "--quiet",
                    stdout=open(os.devnull, "wb"))
    try:
        address = replay.address()
        locks = []
        for _ in range(MAX_PAGES):
            locks.append(EventStream(address, read=False, receive_buffer=4096))
            joined(locks[-1])
        page = EventStream(address)
        check(page.wait(lambda s: s.named("run"), 30), f"the page was not served: {page.headers}")
        check(page.headers is not None and " 200 " in page.headers.split("\r\n")[0],
              f"the page's answer: {page.headers}")
        check(one_gave_way(locks), "a stream that never read gave way")
        check(page.wait(lambda s: len(s.named("fix")) >= 2, 30) and not page.closed,
              "the page follows the replay")
    finally:
        replay.stop()


def a_slow_page_does_not_hold_an_unpaced_replay(folder):
    run = FifoReplay(folder)
    try:
        slow = EventStream(run.address, read=False)
        joined(slow)
        run.begin()
        # It takes 64 KB every 20 ms, far less than the replay makes: it is sent the line as it
        # reads and the fix that is latest then, not every fix.
        slow.socket.settimeout(60)
        data, closed = b"", False
        while not closed:
            chunk = slow.socket.recv(65536)
            closed = not chunk
            data += chunk
            time.sleep(0.02)
        status = run.replay.finish(timeout=300)
        check(status == 0, f"status {status}: {run.replay.lines}")
        events = data.split(b"\n\n")
        points = sum(e.count(b"],[") + 1 for e in events if b"event: track" in e)
        fixes = [e for e in events if b"event: fix" in e]
        check(points == POINTS, f"the slow page got {points} points of the line's {POINTS}")
        check(fixes and f'"n":{POINTS},'.encode() in fixes[-1],
              f"the slow page's last fix: {fixes[-1:]!r}"[:300])
        check(len(fixes) < POINTS // 10, f"the slow page was sent {len(fixes)} fixes")
        check(b"event: end" in data, "the slow page was let go before the end")
        check(run.replay.lines[1:] == [None], f"said: {run.replay.lines}")
    finally:
        run.replay.stop()


def a_signal_ends_the_wait_for_a_page_at_once(folder, signal_number):
    run = FifoReplay(folder, STALLING_POINTS)
    try:
        stalled = EventStream(run.address, read=False, receive_buffer=4096)
        joined(stalled)
        page = EventStream(run.address)
        check(page.wait(lambda s: s.headers is not None, 30), "the reading page was served")
        run.begin()
        # The run ends; the way out waits for the page that does not read.
        check(page.wait(lambda s: s.named("end"), 60), "the reading page got the end")
        sent = time.monotonic()
        run.replay.process.send_signal(signal_number)
        status = run.replay.finish(timeout=60)
        took = time.monotonic() - sent
        check(status == 0, f"{signal_number}: status {status}")
        check(took < 1, f"{signal_number}: the program ended {took:.1f} s after the signal")
        check(page.named("end")[-1] == {"result": "finished"},
              f"{signal_number}: the page read {page.named('end')}")
    finally:
        run.replay.stop()


never_reading_streams_do_not_lock_the_page_out()
with tempfile.TemporaryDirectory() as scratch:
    a_slow_page_does_not_hold_an_unpaced_replay(scratch)
    for number in (signal.SIGINT, signal.SIGTERM):
        a_signal_ends_the_wait_for_a_page_at_once(scratch, number)
finish()
