#!/usr/bin/env python3
"""trailcast-cli's live feeds among hostile peers, as a user runs it.

Usage: cli_feeds.py PROGRAM TRACK [RUNNER...]

- a TCP client that shuts down its sending side still receives;
- unpaced --udp: the sentences dropped are reported once, in the one wording, exit 0;
- --quiet: nothing from the feeds but the port a server took for port 0 and the pty's path;
- --udp without a port says a port is missing;
- standard error a pipe nobody reads while clients come and go by the thousand: TCP clients
  still receive, and SIGINT still ends the program (natively: Wine passes no signal);
- out of file handles (`ulimit -n`): said once, in words; the clients already there are served,
  and new ones are taken once handles are free again (natively);
- a serial device (one end of a socat pty pair) that goes away: said once, exit 1 (natively).
Under a RUNNER (Wine) the parts that need POSIX are left out.
"""
import os
import re
import resource
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

PROGRAM, TRACK = sys.argv[1], sys.argv[2]
RUNNER = sys.argv[3:]
NATIVE = not RUNNER
failures = []
work = tempfile.mkdtemp()


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def path_for_program(path):
    return "Z:" + path.replace("/", "\\") if RUNNER else path


def command(track, *args):
    # The track first: each feed option takes exactly one value.
    return [*RUNNER, PROGRAM, path_for_program(track), *args]


def free_port(kind=socket.SOCK_STREAM):
    with socket.socket(socket.AF_INET, kind) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Program:
    """The program running with standard error read into lines (unless told not to)."""

    def __init__(self, args, read_stderr=True, **kwargs):
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     **kwargs)
        self.lines = []
        self.reader = None
        if read_stderr:
            self.reader = threading.Thread(target=self._read, daemon=True)
            self.reader.start()

    def _read(self):
        for raw in self.proc.stderr:
            self.lines.append(raw.decode(errors="replace").rstrip("\r\n"))

    def wait_for_line(self, pattern, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for line in list(self.lines):
                match = re.search(pattern, line)
                if match:
                    return match
            if self.proc.poll() is not None and not self.reader.is_alive():
                break
            time.sleep(0.02)
        return None

    def port(self):
        match = self.wait_for_line(r"listening on 127\.0\.0\.1:(\d+)")
        return int(match.group(1)) if match else None

    def finish(self, timeout=120):
        try:
            status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            status = None
        if self.reader:
            self.reader.join(timeout=10)
        return status

    def count(self, part):
        return sum(part in line for line in self.lines)


def receives(client, timeout=20, sentences=1):
    """Whether that many sentences arrive, each within the timeout."""
    client.settimeout(timeout)
    got = b""
    try:
        while got.count(b"\r\n") < sentences:
            chunk = client.recv(4096)
            if not chunk:
                return False
            got += chunk
    except OSError:
        return False
    return True


def receives_for(client, seconds):
    """Whether sentences keep arriving for that long."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not receives(client):
            return False
    return True


def pty_receives(path, timeout=20):
    """Whether a sentence arrives on the pseudo-terminal at `path` within the timeout."""
    fd = os.open(path, os.O_RDONLY | os.O_NOCTTY)
    got = b""
    try:
        deadline = time.monotonic() + timeout
        while b"\n" not in got and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], deadline - time.monotonic())
            if ready:
                got += os.read(fd, 4096)
    finally:
        os.close(fd)
    return b"\n" in got


def half_closed_client():
    prog = Program(command(TRACK, "--delay", "20", "--tcp", "0"))
    port = prog.port()
    if port is None:
        prog.proc.kill()
        return fail(f"half-closed: no port reported: {prog.lines}")
    client = socket.create_connection(("127.0.0.1", port), timeout=30)
    client.shutdown(socket.SHUT_WR)
    # Said as the server takes the client and starts reading it: the end of its input, there
    # already, is seen on that first read, before the first of the bytes below goes out.
    name = re.escape("127.0.0.1:%d" % client.getsockname()[1])
    if not prog.wait_for_line(rf"^--tcp: client {name} connected$"):
        fail(f"half-closed client: its connection not said: {prog.lines}")
    received = b""
    try:
        while len(received) < 2000:
            chunk = client.recv(4096)
            if not chunk:
                break
            received += chunk
    except OSError:
        pass
    client.close()
    prog.proc.terminate()
    prog.finish()
    if len(received) < 2000 or not received.startswith(b"$"):
        fail(f"half-closed client: {len(received)} bytes received; notices {prog.lines}")
    else:
        print("half-closed client: keeps receiving")


def make_track(points):
    path = os.path.join(work, f"track-{points}.plt")
    with open(path, "w", newline="") as f:
        f.write("Trailcast test track\r\nDatum: WGS 84\r\nAltitude: feet\r\nName: t\r\n-\r\n-\r\n")
        f.write("".join(f"{47 + i * 1e-5:.7f},{11 + i * 1e-5:.7f},0,1500.5,"
                        f"{46221.0 + i / 43200.0:.8f},,\r\n" for i in range(points)))
    return path


def unpaced_udp():
    track = make_track(200_000)
    receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    receiver.bind(("127.0.0.1", 0))  # never read
    prog = Program(command(track, "--udp", f"127.0.0.1:{receiver.getsockname()[1]}"))
    status = prog.finish(timeout=300)
    receiver.close()
    reports = [l for l in prog.lines if "sentences dropped" in l]
    wording = re.compile(r"^--udp: \d+ of \d+ sentences dropped on 127\.0\.0\.1:\d+: "
                         r"they came faster than it could take them$")
    if status != 0 or len(reports) != 1 or not wording.match(reports[0]):
        fail(f"unpaced --udp: exit {status}, notices {prog.lines}")
    else:
        print(f"unpaced --udp: {reports[0]}")


def quiet():
    before = len(failures)
    port = free_port()
    prog = Program(command(TRACK, "--quiet", "--delay", "20", "--tcp", f"127.0.0.1:{port}"))
    client = None
    for _ in range(300):
        try:
            client = socket.create_connection(("127.0.0.1", port), timeout=30)
            break
        except OSError:
            time.sleep(0.1)
    if client is None or not receives(client):
        fail("--quiet: the client received nothing")
    if client:
        client.close()
        # A client that came after the first left has three sentences once the server has
        # written to the one that left twice, and seen that it is gone.
        with socket.create_connection(("127.0.0.1", port), timeout=30) as later:
            if not receives(later, sentences=3):
                fail("--quiet: a later client received nothing")
    prog.proc.terminate()
    prog.finish()
    said = [l for l in prog.lines if l.startswith("--")]
    if said:
        fail(f"--quiet --tcp {port}: the feeds said {said}")

    prog = Program(command(TRACK, "--quiet", "--delay", "20", "--tcp", "0"))
    port = prog.port()
    client = socket.create_connection(("127.0.0.1", port), timeout=30) if port else None
    # Whatever it says of a client it has said before the client's first sentence.
    if client is None or not receives(client):
        fail("--quiet --tcp 0: the client received nothing")
    prog.proc.terminate()
    prog.finish()
    if client:
        client.close()
    said = [l for l in prog.lines if l.startswith("--")]
    if len(said) != 1 or not said[0].startswith("--tcp: listening on 127.0.0.1:"):
        fail(f"--quiet --tcp 0: the feeds said {said}")

    if NATIVE:
        prog = Program(command(TRACK, "--quiet", "--delay", "20", "--pty"))
        opened = prog.wait_for_line(r"^--pty: (.*)$")
        if not opened or not pty_receives(opened.group(1)):
            fail(f"--quiet --pty: nothing on the pseudo-terminal ({prog.lines})")
        prog.proc.terminate()
        prog.finish()
        said = [l for l in prog.lines if l.startswith("--")]
        if len(said) != 1 or not re.match(r"^--pty: /dev/pts/\d+$", said[0]):
            fail(f"--quiet --pty: the feeds said {said}")
    if len(failures) == before:
        print("--quiet: only what cannot be known otherwise")


def missing_port():
    for where in ["[::1]", "gpshost"]:
        run = subprocess.run(command(TRACK, "--udp", where), capture_output=True, timeout=60)
        said = run.stderr.decode(errors="replace")
        if run.returncode != 1 or "--udp" not in said or "a port is missing" not in said:
            fail(f"--udp {where}: exit {run.returncode}, said {said!r}")
    print("--udp without a port: a port is missing")


def blocked_stderr():
    """Standard error is a pipe that is read once (the port) and then never again."""
    prog = Program(command(TRACK, "--delay", "100", "--tcp", "0"), read_stderr=False)
    first = prog.proc.stderr.readline().decode()
    match = re.search(r"listening on 127\.0\.0\.1:(\d+)", first)
    if not match:
        prog.proc.kill()
        return fail(f"blocked standard error: no port reported ({first!r})")
    port = int(match.group(1))
    steady = socket.create_connection(("127.0.0.1", port), timeout=30)
    # Each comes and goes: two notices, about 90 bytes; 3,000 of them fill any pipe.
    for _ in range(3000):
        with socket.create_connection(("127.0.0.1", port), timeout=30):
            pass
    late = socket.create_connection(("127.0.0.1", port), timeout=30)
    ok = receives(late) and receives(steady)
    if not ok:
        fail("blocked standard error: the TCP clients stopped receiving")
    if NATIVE:
        started = time.monotonic()
        prog.proc.send_signal(signal.SIGINT)
        status = prog.finish(timeout=30)
        if status is None:
            fail("blocked standard error: SIGINT did not end the program within 30 s")
        elif ok:
            print(f"blocked standard error: clients served; SIGINT ended it in "
                  f"{time.monotonic() - started:.1f} s")
    else:
        prog.proc.kill()
        prog.finish()
        if ok:
            print("blocked standard error: clients served")
    steady.close()
    late.close()


def out_of_file_handles():
    limit = 48

    def small_limit():
        resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))

    prog = Program(command(TRACK, "--delay", "50", "--tcp", "0"), preexec_fn=small_limit)
    port = prog.port()
    if port is None:
        prog.proc.kill()
        return fail(f"out of file handles: no port ({prog.lines})")
    clients = [socket.create_connection(("127.0.0.1", port), timeout=30) for _ in range(limit)]
    if not prog.wait_for_line(r"out of file handles", timeout=30):
        fail(f"out of file handles: not said ({prog.lines[-5:]})")
    # Saying it again would show within a few of the program's retries, 200 ms apart; the first
    # client's sentences, coming in meanwhile, show the server's loop turning all that while.
    first_served = receives_for(clients[0], 1)
    said = prog.count("out of file handles")
    wording = [l for l in prog.lines if "file handles" in l]
    # Handles free again: the clients that waited are taken.
    for client in clients[1:limit // 2]:
        client.close()
    waited_served = receives(clients[-1])
    prog.proc.send_signal(signal.SIGINT)
    prog.finish()
    for client in clients:
        client.close()
    if said != 1 or not first_served or not waited_served:
        fail(f"out of file handles: said {said} times {wording[:3]}, first client served "
             f"{first_served}, a waiting one served later {waited_served}")
    else:
        print(f"out of file handles: {wording[0]}")


def vanished_serial_device():
    if not shutil.which("socat"):
        return fail("socat is missing")
    feed, consumer = os.path.join(work, "feed"), os.path.join(work, "consumer")
    socat = subprocess.Popen(["socat", f"pty,raw,echo=0,link={feed}",
                              f"pty,raw,echo=0,link={consumer}"])
    for _ in range(100):
        if os.path.exists(feed) and os.path.exists(consumer):
            break
        time.sleep(0.1)
    reader = subprocess.Popen(["cat", consumer], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    prog = Program(command(TRACK, "--delay", "20", "--serial", f"{feed}:38400"))
    got = reader.stdout.read(200)
    socat.terminate()
    socat.wait()
    status = prog.finish(timeout=120)
    reader.kill()
    reader.wait()
    about = [l for l in prog.lines if l.startswith("--serial")]
    if (len(got) < 200 or status != 1 or len(about) != 1 or
            not about[0].startswith(f"--serial: writing to {feed} failed")):
        fail(f"vanished serial device: {len(got)} bytes before, exit {status}, said {prog.lines}")
    else:
        print(f"vanished serial device: exit 1, said once: {about[0]}")


try:
    half_closed_client()
    unpaced_udp()
    quiet()
    missing_port()
    blocked_stderr()
    if NATIVE:
        out_of_file_handles()
        vanished_serial_device()
finally:
    shutil.rmtree(work, ignore_errors=True)
print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
