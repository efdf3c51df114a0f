"""What the page server's end-to-end tests share: the program under its runner, the page's URL
from standard error, plain HTTP requests over a socket (nothing rewrites their paths), and event
stream clients that read the stream as a browser's EventSource does.

Usage of every test: SCRIPT PROGRAM SOURCE_DIR [RUNNER...]; under a RUNNER (Wine) file names go
through drive Z:.
"""
import json
import os
import re
import socket
import subprocess
import sys
import threading
import time

PROGRAM, SOURCE = sys.argv[1], sys.argv[2]
RUNNER = sys.argv[3:]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def finish():
    if failures:
        print(f"{len(failures)} failure(s)")
        sys.exit(1)
    print("ok")


def program_path(path):
    return "Z:" + path.replace("/", "\\") if RUNNER else path


def sample(name):
    return os.path.join(SOURCE, "samples", name)


def command(track, *args):
    return [*RUNNER, PROGRAM, *args, program_path(track)]


class Replay:
    """trailcast-cli running, its standard error read as it comes."""

    def __init__(self, track, *args, stdout=subprocess.PIPE):
        self.process = subprocess.Popen(command(track, *args), stdout=stdout,
                                        stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.out = b""
        if stdout == subprocess.PIPE:
            self.out_reader = threading.Thread(target=self._read_out, daemon=True)
            self.out_reader.start()

    def _read(self):
        for raw in self.process.stderr:
            with self.changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\r\n"))
                self.changed.notify_all()
        with self.changed:
            self.lines.append(None)
            self.changed.notify_all()

    def _read_out(self):
        self.out = self.process.stdout.read()

    def wait_for_line(self, pattern, timeout=90):
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines:
                    if line is not None and re.search(pattern, line):
                        return line
                if None in self.lines:
                    raise AssertionError(f"ended without {pattern!r}: {self.lines}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError(f"no {pattern!r} within {timeout} s: {self.lines}")
                self.changed.wait(left)

    def url(self):
        return re.search(r"http://\S+/", self.wait_for_line(r"^--http: the page is at ")).group(0)

    def address(self):
        match = re.match(r"http://([\d.]+):(\d+)/", self.url())
        return match.group(1), int(match.group(2))

    def finish(self, timeout=180):
        self.process.wait(timeout)
        self.reader.join(10)
        if hasattr(self, "out_reader"):
            self.out_reader.join(10)
        return self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(30)


def request(address, raw, timeout=30):
    """Sends `raw` (bytes) and answers (status, headers dict lower-cased, body) of the reply."""
    with socket.create_connection(address, timeout=timeout) as s:
        s.sendall(raw)
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.setdefault(name.strip().lower(), []).append(value.strip())
    return status, headers, body


def get(address, path, method="GET", extra=""):
    return request(address, f"{method} {path} HTTP/1.1\r\nHost: {address[0]}:{address[1]}\r\n"
                   f"{extra}\r\n".encode("latin-1"))


class EventStream:
    """A page's event stream, read on a thread of its own into (name, data) pairs."""

    def __init__(self, address, read=True, receive_buffer=None):
        self.socket = socket.socket()
        if receive_buffer:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.socket.settimeout(60)
        self.socket.connect(address)
        self.socket.sendall(f"GET /events HTTP/1.1\r\nHost: {address[0]}\r\n"
                            "Accept: text/event-stream\r\n\r\n".encode())
        self.events = []
        self.headers = None
        self.closed = False
        self.error = None
        self.changed = threading.Condition()
        if read:
            self.thread = threading.Thread(target=self._read, daemon=True)
            self.thread.start()

    def _read(self):
        buffer = b""
        try:
            while True:
                chunk = self.socket.recv(65536)
                if not chunk:
                    break
                buffer += chunk
                if self.headers is None and b"\r\n\r\n" in buffer:
                    head, buffer = buffer.split(b"\r\n\r\n", 1)
                    with self.changed:
                        self.headers = head.decode("latin-1")
                while self.headers is not None and b"\n\n" in buffer:
                    block, buffer = buffer.split(b"\n\n", 1)
                    self._event(block.decode("utf-8"))
        except OSError as e:
            self.error = e
        with self.changed:
            self.closed = True
            self.changed.notify_all()
        self.socket.close()

    def _event(self, block):
        name, data = "message", []
        for line in block.split("\n"):
            if line.startswith(":"):
                continue
            field, _, value = line.partition(":")
            value = value[1:] if value.startswith(" ") else value
            if field == "event":
                name = value
            elif field == "data":
                data.append(value)
        if not data:
            return
        with self.changed:
            self.events.append((name, json.loads("\n".join(data))))
            self.changed.notify_all()

    def wait(self, predicate, timeout=120):
        deadline = time.monotonic() + timeout
        with self.changed:
            while not predicate(self):
                left = deadline - time.monotonic()
                if left <= 0 or self.closed:
                    return predicate(self)
                self.changed.wait(min(left, 1))
            return True

    def named(self, name):
        with self.changed:
            return [data for n, data in self.events if n == name]

    def wait_closed(self, timeout=120):
        return self.wait(lambda s: s.closed, timeout)


def plt_points(path, count=None):
    """(lat, lon) of the first `count` points of a track file."""
    points = []
    with open(path, encoding="utf-8") as track:
        for line in track.readlines()[6:]:
            fields = line.split(",")
            if len(fields) < 2:
                continue
            points.append((float(fields[0].split()[0]), float(fields[1].split()[0])))
    return points[:count] if count else points


def same_points(got, expected):
    """Whether two lists of (lat, lon) are the same points within the sixth decimal."""
    return len(got) == len(expected) and all(
        abs(a[0] - b[0]) < 1.1e-6 and abs(a[1] - b[1]) < 1.1e-6 for a, b in zip(got, expected))


def stdout_cycles(text):
    """The sentences of standard output, one list per point: each cycle starts with a GGA."""
    cycles = []
    for line in text.decode("ascii").splitlines():
        if line[3:6] == "GGA" or not cycles:
            cycles.append([])
        cycles[-1].append(line)
    return cycles
