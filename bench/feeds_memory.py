#!/usr/bin/env python3
"""Peak memory of trailcast-cli's live feeds when the replay is not paced.

Usage: feeds_memory.py PROGRAM TRACK

Two runs on TRACK (bench/make_track.py makes one): `--udp` to a loopback port whose socket never
reads, and `--tcp 0` with 100 connected clients that never read. For the TCP run the track is
handed over through a FIFO, so that every client is connected before the first point is read.
Reports each run's maximum resident set size, its time, its exit status and the notices it gave
(the count of dropped sentences among them).
"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

PROGRAM, TRACK = sys.argv[1], sys.argv[2]
CLIENTS = 100


def finish(proc, started):
    """Waits for the program; answers its peak memory in MiB and its exit status."""
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss / 1024, time.monotonic() - started


def drain(stream, lines):
    for line in stream:
        lines.append(line.decode(errors="replace").rstrip())


def summary(lines):
    dropped = [l for l in lines if "dropped" in l and "client" not in l]
    return "; ".join(dropped) if dropped else "no drop reported"


def udp_run():
    receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    receiver.bind(("127.0.0.1", 0))
    port = receiver.getsockname()[1]
    started = time.monotonic()
    proc = subprocess.Popen([PROGRAM, TRACK, "--udp", f"127.0.0.1:{port}"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines = []
    reader = threading.Thread(target=drain, args=(proc.stderr, lines))
    reader.start()
    peak, seconds = finish(proc, started)
    reader.join()
    receiver.close()
    print(f"feeds: unpaced --udp: peak memory {peak:.1f} MiB, {seconds:.1f} s, "
          f"exit {proc.returncode}, {summary(lines)}")


def tcp_run():
    with tempfile.TemporaryDirectory() as work:
        fifo = os.path.join(work, "track.plt")
        os.mkfifo(fifo)
        started = time.monotonic()
        proc = subprocess.Popen([PROGRAM, fifo, "--tcp", "0"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        first = proc.stderr.readline().decode()
        match = re.search(r"listening on 127\.0\.0\.1:(\d+)", first)
        if not match:
            proc.kill()
            proc.wait()
            print(f"feeds: unpaced --tcp: no listening port reported ({first.strip()!r})")
            return
        lines = [first.rstrip()]
        reader = threading.Thread(target=drain, args=(proc.stderr, lines))
        reader.start()
        clients = []
        for _ in range(CLIENTS):
            client = socket.socket()
            client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            client.connect(("127.0.0.1", int(match.group(1))))
            clients.append(client)
        deadline = time.monotonic() + 30
        while (sum("connected" in l for l in lines) < CLIENTS and time.monotonic() < deadline):
            time.sleep(0.05)

        def feed_track():
            with open(TRACK, "rb") as source, open(fifo, "wb") as sink:
                while chunk := source.read(1 << 20):
                    sink.write(chunk)

        writer = threading.Thread(target=feed_track)
        writer.start()
        peak, seconds = finish(proc, started)
        writer.join()
        reader.join()
        for client in clients:
            client.close()
        cut = sum("behind" in l or "not reading" in l for l in lines)
        print(f"feeds: unpaced --tcp, {CLIENTS} clients not reading: peak memory {peak:.1f} MiB, "
              f"{seconds:.1f} s, exit {proc.returncode}, {cut} clients let go, {summary(lines)}")


udp_run()
tcp_run()
