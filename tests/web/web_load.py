#!/usr/bin/env python3
"""Many pages and two that never read, at --speed 100: the replay keeps its pace, every page that
reads gets every fix in order and the end, the two are dropped before the end (their queues do
not grow without bound), and the program's memory, read from /proc, stays bounded.
"""
import os
import tempfile
import threading
import time

from webtest import EventStream, Replay, check, finish

PAGES, STALLED = 50, 2
POINTS = 2000  # a second apart: 20 s at 100 times the recorded pace
MEMORY_BOUND_KIB = 96 * 1024


def make_track(folder):
    path = os.path.join(folder, "long-walk.plt")
    with open(path, "w", encoding="ascii", newline="\r\n") as track:
        track.write("Trailcast test track\nDatum: WGS 84\nAltitude: feet\nName: Long walk\n"
                    "Recorded every second\nlatitude,longitude,flag,altitude,day number,,\n")
        for i in range(POINTS):
            track.write(f"{59.3 + i * 1e-5:.7f},{18.0 + i * 2e-5:.7f},0,30.0,"
                        f"{46221.375 + i / 86400:.10f},,\n")
    return path


def rss_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    with tempfile.TemporaryDirectory() as folder:
        track = make_track(folder)
        started = time.monotonic()
        replay = Replay(track, "--http", "0", "--speed", "100", "--quiet",
                        stdout=open(os.devnull, "wb"))
        address = replay.address()
        stalled = [EventStream(address, read=False, receive_buffer=4096) for _ in range(STALLED)]
        pages = [EventStream(address) for _ in range(PAGES)]
        most = [0]
        done = threading.Event()

        def watch():
            while not done.is_set():
                try:
                    most[0] = max(most[0], rss_kib(replay.process.pid))
                except OSError:
                    break
                time.sleep(0.2)

        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()
        status = replay.finish(timeout=300)
        took = time.monotonic() - started
        done.set()
        watcher.join()
        check(status == 0, f"status {status}")
        # Held up by a page, the run would take as long as that page stalls (for ever); at its
        # pace it takes 20 s.
        check(took < 20 + 40, f"the replay took {took:.0f} s for 20 s of its pace")
        for i, page in enumerate(pages):
            page.wait_closed(60)
            fixes = page.named("fix")
            numbers = [fix["n"] for fix in fixes]
            first = numbers[0] if numbers else 0
            check(numbers == list(range(first, POINTS + 1)) and first <= POINTS // 4,
                  f"page {i}: fixes {numbers[:3]}...{numbers[-3:]} ({len(numbers)})")
            check(page.events and page.events[-1] == ("end", {"result": "finished"}),
                  f"page {i}: last event {page.events[-1:]}")
        for i, s in enumerate(stalled):
            s.socket.settimeout(30)
            data = b""
            while True:
                try:
                    chunk = s.socket.recv(1 << 16)
                except OSError:
                    break
                if not chunk:
                    break
                data += chunk
            check(b"event: run" in data and b"event: end" not in data,
                  f"stalled page {i}: {len(data)} bytes, dropped before the end: "
                  f"{b'event: end' not in data}")
            s.socket.close()
        check(most[0] < MEMORY_BOUND_KIB, f"the program took {most[0]} KiB")
        print(f"{took:.1f} s, at most {most[0] // 1024} MiB resident")


main()
finish()
