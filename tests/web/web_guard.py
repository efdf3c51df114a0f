#!/usr/bin/env python3
"""The page server against pages that hold on: streams that never read do not keep a page out
when there are as many as it takes; a slow page holds an unpaced replay at most its budget of
10 s in all, which is said once; Ctrl-C or SIGTERM while the replay waits for a page ends it at
once. The track of an unpaced replay comes through a FIFO, so that the pages are there before
it begins.
"""
import os
import signal
import socket
import tempfile
import threading
import time

from webtest import EventStream, Replay, check, finish, sample

MAX_PAGES = 128
POINTS = 20000  # some 8 MB of fix events: far more than a page's queue of 1 MiB
GAVE_UP = "--http: a page fell behind the replay, which had waited 10 s in all for its pages"


def write_track(path):
    try:
        with open(path, "w", encoding="ascii", newline="\r\n") as track:
            track.write("Trailcast test track\nDatum: WGS 84\nAltitude: feet\nName: Long walk\n"
                        "Recorded every second\nlatitude,longitude,flag,altitude,day number,,\n")
            for i in range(POINTS):
                track.write(f"{59.3 + i * 1e-5:.7f},{18.0 + i * 2e-5:.7f},0,30.0,"
                            f"{46221.375 + i / 86400:.10f},,\n")
    except BrokenPipeError:
        pass  # the replay was ended before it read it all


class FifoReplay:
    """An unpaced replay of the long track through a FIFO: the pages connect, then it begins."""

    def __init__(self, folder):
        self.fifo = os.path.join(folder, f"track-{time.monotonic_ns()}.plt")
        os.mkfifo(self.fifo)
        self.replay = Replay(self.fifo, "--http", "0", "--sentences", "standard",
                             stdout=open(os.devnull, "wb"))
        self.address = self.replay.address()

    def begin(self):
        self.writer = threading.Thread(target=write_track, args=(self.fifo,), daemon=True)
        self.writer.start()


def stream_ended(stream, timeout=30):
    """Reads a stream that was left unread to its end; answers what it got, None if it goes on."""
    stream.socket.settimeout(timeout)
    data = b""
    try:
        while chunk := stream.socket.recv(1 << 16):
            data += chunk
    except (socket.timeout, TimeoutError):
        return None
    except OSError:
        pass
    return data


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
        check(stream_ended(locks[0]) is not None, "the first stream that never read gave way")
        check(page.wait(lambda s: len(s.named("fix")) >= 2, 30) and not page.closed,
              "the page follows the replay")
    finally:
        replay.stop()


def a_slow_page_holds_an_unpaced_replay_at_most_its_budget(folder):
    run = FifoReplay(folder)
    try:
        slow = EventStream(run.address, read=False, receive_buffer=4096)
        joined(slow)
        run.begin()
        started = time.monotonic()
        # It takes 4 KB every 50 ms: the replay would wait for it some 100 s.
        slow.socket.settimeout(60)
        data, closed = b"", False
        while not closed:
            chunk = slow.socket.recv(4096)
            closed = not chunk
            data += chunk
            if run.replay.process.poll() is None:
                time.sleep(0.05)
        status = run.replay.finish(timeout=300)
        took = time.monotonic() - started
        check(status == 0, f"status {status}: {run.replay.lines}")
        check(took < 10 + 30, f"the replay took {took:.0f} s with a slow page")
        said = [line for line in run.replay.lines if line and line.startswith(GAVE_UP)]
        check(len(said) == 1, f"said {len(said)} times: {run.replay.lines}")
        check(b"event: end" not in data, "the slow page was let go before the end")
    finally:
        run.replay.stop()


def a_signal_ends_the_wait_for_a_page_at_once(folder, signal_number):
    run = FifoReplay(folder)
    try:
        stalled = EventStream(run.address, read=False, receive_buffer=4096)
        joined(stalled)
        page = EventStream(run.address)
        check(page.wait(lambda s: s.headers is not None, 30), "the reading page was served")
        run.begin()
        # By then the page that does not read is near half its queue behind: the replay waits.
        check(page.wait(lambda s: len(s.named("fix")) >= 1200, 60), "the fixes came")
        sent = time.monotonic()
        run.replay.process.send_signal(signal_number)
        status = run.replay.finish(timeout=60)
        took = time.monotonic() - sent
        check(status == 0, f"{signal_number}: status {status}")
        check(took < 3, f"{signal_number}: the program ended {took:.1f} s after the signal")
        check(page.wait(lambda s: s.named("end"), 10) and
              page.named("end")[-1] == {"result": "cancelled"},
              f"{signal_number}: the page read {page.named('end')}")
        check(not any(line and line.startswith(GAVE_UP) for line in run.replay.lines),
              f"{signal_number}: the wait ran out rather than ended: {run.replay.lines}")
    finally:
        run.replay.stop()


never_reading_streams_do_not_lock_the_page_out()
with tempfile.TemporaryDirectory() as scratch:
    a_slow_page_holds_an_unpaced_replay_at_most_its_budget(scratch)
    for number in (signal.SIGINT, signal.SIGTERM):
        a_signal_ends_the_wait_for_a_page_at_once(scratch, number)
finish()
