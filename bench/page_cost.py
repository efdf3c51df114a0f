#!/usr/bin/env python3
"""What the live map page costs an unpaced replay: trailcast-cli replaying TRACK in the standard
form to /dev/null, without --http, with --http 0 and no page open, and with --http 0 and one
page open (a client of the event stream that connects as soon as the page's URL is said and
reads the stream as fast as it can, as a browser with nothing else to do would at best).

    page_cost.py PROGRAM TRACK [RUNS]     the three in turn, RUNS times (default 3): the median
                                          of each ratio, run by run, and the page's last fix
    page_cost.py --once page|none|plain PROGRAM TRACK
                                          one replay only, for a timer outside
"""
import os
import re
import socket
import statistics
import subprocess
import sys
import threading
import time

URL = re.compile(rb"http://([0-9.]+):([0-9]+)/")


def read_events(address, seen):
    """Reads /events to its end; counts the track's points and keeps the last fix's n."""
    with socket.create_connection(address) as page:
        page.sendall(f"GET /events HTTP/1.1\r\nHost: {address[0]}:{address[1]}\r\n"
                     "Accept: text/event-stream\r\n\r\n".encode())
        buffer = b""
        while chunk := page.recv(1 << 20):
            buffer += chunk
            blocks = buffer.split(b"\n\n")
            buffer = blocks.pop()
            for block in blocks:
                if block.startswith(b"event: track"):
                    seen["points"] += block.count(b"],[") + 1
                elif block.startswith(b"event: fix"):
                    seen["fixes"] += 1
                    seen["n"] = int(re.search(rb'"n":([0-9]+)', block).group(1))


def replay(program, track, mode):
    """One replay; answers its wall time in seconds and what the page saw."""
    args = [program, "--sentences", "standard", track]
    if mode != "plain":
        args[1:1] = ["--http", "0", "--tiles", "none"]
    seen = {"points": 0, "fixes": 0, "n": 0}
    started = time.monotonic()
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    reader = None
    if mode != "plain":
        line = process.stderr.readline()
        found = URL.search(line)
        if mode == "page" and found:
            address = (found.group(1).decode(), int(found.group(2)))
            reader = threading.Thread(target=read_events, args=(address, seen))
            reader.start()
    process.stderr.read()
    status = process.wait()
    took = time.monotonic() - started
    if reader:
        reader.join()
    if status != 0:
        sys.exit(f"{' '.join(args)}: status {status}")
    return took, seen


def main():
    if sys.argv[1] == "--once":
        replay(sys.argv[3], sys.argv[4], sys.argv[2])
        return
    program, track = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    idle, opened = [], []
    for _ in range(runs):
        plain, _ = replay(program, track, "plain")
        none, _ = replay(program, track, "none")
        page, seen = replay(program, track, "page")
        idle.append(none / plain)
        opened.append(page / none)
        print(f"  without --http {plain:.2f} s, no page {none:.2f} s, one page {page:.2f} s; "
              f"the page got {seen['points']} points, {seen['fixes']} fixes, the last n={seen['n']}")
    print(f"--http 0, no page open: {statistics.median(idle):.2f}x the time without --http")
    print(f"--http 0, one page open: {statistics.median(opened):.2f}x the time without a page")


if __name__ == "__main__":
    os.environ.setdefault("LC_ALL", "C")
    main()
