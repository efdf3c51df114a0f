#!/usr/bin/env python3
"""trailcast-cli steered from the keyboard through a real pseudo-terminal, as a user runs it:
standard input and standard error the terminal (its controlling terminal, in the foreground),
standard output a pipe.

Usage: cli_keys.py PROGRAM [RUNNER...]

- space pauses (the progress line says so, no sentence while paused) and resumes;
- + makes the pace faster: the progress line says so, the points go on in order (the pace the
  keys make, the schedule a pause holds and the resume without a burst are SteeringTest's, in
  virtual time);
- the arrows jump 10 s and a minute on and back in track time, seen in the sentences' UTC times;
- q ends the replay as Ctrl-C does: exit 0, "Cancelled";
- the terminal gets its settings back after q, Ctrl-C, SIGTERM, an error in the track, a reader
  of standard output that went away (SIGPIPE), and the normal end;
- without a terminal on standard input, with the track read from that terminal, or with its keys
  read by another program already, no key acts and the terminal keeps its settings.
No pace is checked here: order and counts carry the checks. Under a
RUNNER (Wine, whose console reads the pseudo-terminal) the parts that need POSIX are left out:
signals, a closed pipe (the Windows program ends with 1), a terminal shared with another
program, /dev/stdin.
"""
import errno
import fcntl
import os
import pty
import re
import select
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

PROGRAM = sys.argv[1]
RUNNER = sys.argv[2:]
failures = []
work = tempfile.mkdtemp()


def fail(message):
    print("FAIL:", message, flush=True)
    failures.append(message)


def track(name, seconds):
    """A track file of one point a second from 12:00:00, `seconds` points, walking north."""
    path = os.path.join(work, name)
    with open(path, "w", newline="") as f:
        f.write("h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n")
        for i in range(seconds):
            f.write(f"{48 + i * 1e-5:.6f},11.5,0,1000,{46000.5 + i / 86400:.12f},,\r\n")
    return program_path(path)


def program_path(path):
    return "Z:" + path.replace("/", "\\") if RUNNER else path


def seconds_of(hhmmss):
    return int(hhmmss[0:2]) * 3600 + int(hhmmss[2:4]) * 60 + int(hhmmss[4:6])


class Replay:
    """The program on a new pseudo-terminal: its fixes (GGA time of day in seconds, arrival)
    read from standard output, what it draws on the terminal read from the master side."""

    def __init__(self, args, stdin_terminal=True, stdin=None, close_stdout_after=None,
                 keys_taken=False):
        self.close_stdout_after = close_stdout_after
        self.master, self.slave = pty.openpty()
        if keys_taken:  # another program reads this terminal's keys already
            settings = termios.tcgetattr(self.slave)
            settings[3] &= ~(termios.ICANON | termios.ECHO)
            termios.tcsetattr(self.slave, termios.TCSANOW, settings)
        self.terminal_before = termios.tcgetattr(self.slave)
        self.fixes = []
        self.screen = b""
        self.lock = threading.Lock()

        def controlling_terminal():
            if stdin_terminal:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(
            [*RUNNER, PROGRAM, *args], stdin=self.slave if stdin_terminal else stdin,
            stdout=subprocess.PIPE, stderr=self.slave, start_new_session=True,
            preexec_fn=controlling_terminal)
        self.stdout_reader = threading.Thread(target=self._read_stdout, daemon=True)
        self.stdout_reader.start()
        self.screen_reader = threading.Thread(target=self._read_screen, daemon=True)
        self.screen_reader.start()

    def _read_stdout(self):
        for line in self.proc.stdout:
            match = re.match(rb"\$GPGGA,(\d{6})\.\d\d,", line)
            if match:
                with self.lock:
                    self.fixes.append((seconds_of(match.group(1).decode()), time.monotonic()))
            if self.close_stdout_after and len(self.fixes) >= self.close_stdout_after:
                self.proc.stdout.close()  # the reader goes away
                return

    def _read_screen(self):
        while True:
            try:
                ready, _, _ = select.select([self.master], [], [], 0.2)
                if ready:
                    chunk = os.read(self.master, 4096)
                    if not chunk:
                        return
                    with self.lock:
                        self.screen += chunk
            except OSError:
                return
            if self.proc.poll() is not None and not ready:
                return

    def times(self):
        with self.lock:
            return [t for t, _ in self.fixes]

    def count(self):
        with self.lock:
            return len(self.fixes)

    def wait_for(self, condition, what, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            if self.proc.poll() is not None:
                break
            time.sleep(0.02)
        if condition():
            return True
        fail(f"{what}: not within {timeout} s")
        return False

    def wait_for_fixes(self, count, what):
        return self.wait_for(lambda: self.count() >= count, what)

    def text(self):
        """What the terminal shows, its control sequences (Wine's console sends many) left out."""
        with self.lock:
            return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", self.screen)

    def wait_for_screen(self, pattern, what):
        return self.wait_for(lambda: re.search(pattern, self.text()), what)

    def press(self, keys):
        os.write(self.master, keys)

    def terminal(self):
        return termios.tcgetattr(self.slave)

    def keys_on(self):
        """Whether the terminal is in the keys' settings: no echo, no line editing."""
        lflag = self.terminal()[3]
        return not lflag & (termios.ICANON | termios.ECHO)

    def finish(self, timeout=60):
        try:
            status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            status = None
        self.stdout_reader.join(timeout=10)
        self.screen_reader.join(timeout=10)
        return status

    def restored(self, what):
        if self.terminal() != self.terminal_before:
            fail(f"{what}: the terminal kept other settings: {self.terminal()} "
                 f"(before: {self.terminal_before})")

    def close(self):
        os.close(self.master)
        os.close(self.slave)


STANDARD = ["--sentences", "standard", "--utc-offset", "+00:00"]


def in_order(times):
    return times == list(range(times[0], times[0] + len(times))) if times else True


def pause_and_speed():
    """Each key reaches the run through the terminal; the pace they make is SteeringTest's."""
    replay = Replay(["--speed", "1", *STANDARD, track("pause.plt", 600)])
    if not replay.wait_for_fixes(3, "pause: the first fixes"):
        return replay.finish()
    if not replay.wait_for(replay.keys_on, "the terminal in the keys' settings while it runs"):
        return replay.finish()
    # Three times twice as fast: 8x, a fix every eighth of a second, which also keeps the
    # pause's check short.
    faster_from = replay.count()
    replay.press(b"+++")
    if not replay.wait_for_screen(rb"speed 8x", "faster: the progress line says speed 8x"):
        print(replay.text()[-300:])
    replay.wait_for_fixes(faster_from + 16, "faster: the fixes go on")
    times = replay.times()
    if not in_order(times):
        fail(f"faster: points left out or repeated: {times}")
    # Four fix intervals at 8x, the late points sent at once after the change behind them.
    with replay.lock:
        pace = replay.fixes[-1][1] - replay.fixes[-5][1]

    replay.press(b" ")
    replay.wait_for_screen(rb"paused", "pause: the progress line says paused")
    held = replay.count()
    # A pause that held nothing would send a fix in each interval: eight of them (about a
    # second natively, more under a slower Wine) are a wait no fix comes through by chance.
    time.sleep(max(2 * pace, 0.5))
    if replay.count() != held:
        fail(f"pause: {replay.count() - held} fixes sent while paused")
    replay.press(b" ")
    replay.wait_for_fixes(held + 1, "resume: the next fix")
    times = replay.times()
    if not in_order(times):
        fail(f"pause: the fixes are not every second of the track in order: {times}")

    replay.press(b"q")
    status = replay.finish()
    if status != 0:
        fail(f"q: exit {status}")
    if b"Cancelled" not in replay.text():
        fail(f"q: no \"Cancelled\" on the terminal: {replay.text()[-200:]!r}")
    replay.restored("q")
    replay.close()


def jumps():
    replay = Replay(["--speed", "2", *STANDARD, track("jumps.plt", 900)])
    replay.wait_for_fixes(3, "jumps: the first fixes")
    # Each key, then the first fix that is not a second after the one before: the jump's.
    for key, seconds in [(b"\x1b[C", 10), (b"\x1b[A", 60), (b"\x1b[D", -10), (b"\x1b[B", -60),
                         (b"\x1bOC", 10)]:
        before = replay.count()
        replay.press(key)
        if not replay.wait_for(
                lambda: any(b - a != 1 for a, b in zip(replay.times()[before - 1:],
                                                       replay.times()[before:])),
                f"jump {seconds:+d} s"):
            break
        times = replay.times()[before - 1:]
        step = next(b - a for a, b in zip(times, times[1:]) if b - a != 1)
        if step != seconds:
            fail(f"jump {seconds:+d} s: the track time moved {step:+d} s ({times})")
        replay.wait_for_fixes(replay.count() + 2, "after the jump: the fixes go on")
    # Back before the start: the first point.
    before = replay.count()
    replay.press(b"\x1b[B" * 30)
    replay.wait_for(lambda: 43200 in replay.times()[before:],
                    "a jump before the first point: 12:00:00")
    # Wine passes no signal to a console program: Ctrl-C from its terminal there.
    if RUNNER:
        replay.press(b"\x03")
    else:
        os.kill(replay.proc.pid, signal.SIGINT)
    status = replay.finish()
    if status != 0:
        fail(f"Ctrl-C: exit {status}")
    replay.restored("Ctrl-C")
    replay.close()


def ends_restore_the_terminal():
    # A track file is read as it goes (a GPX file is read through before anything is sent): its
    # broken line ends the replay after the points before it.
    broken = os.path.join(work, "broken.plt")
    with open(broken, "w", newline="") as f:
        f.write("h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n")
        for i in range(3):
            f.write(f"48.{i},11.5,0,1000,{46000.5 + i / 86400:.12f},,\r\n")
        f.write("48.3,11.5,0,3,0,140126,12:30:00\r\n")
    cases = [
        ("Ctrl-C from the terminal", ["--delay", "200", track("c.plt", 100)], b"\x03", 0),
        ("SIGTERM", ["--delay", "200", track("t.plt", 100)], signal.SIGTERM, 0),
        ("the end of the track", ["--delay", "300", track("end.plt", 5)], None, 0),
        ("an error in the track",
         ["--delay", "300", "--sentences", "standard", program_path(broken)], None, 1),
        ("standard output closed", ["--delay", "300", "--loop", track("p.plt", 5)], "close",
         -signal.SIGPIPE),
    ]
    if RUNNER:  # no signals under Wine, and a closed pipe ends the Windows program with 1
        cases = [c for c in cases if isinstance(c[2], bytes) or c[2] is None]
    for what, args, how, expected in cases:
        if "--sentences" not in args:
            args = [*STANDARD, *args]
        replay = Replay(args, close_stdout_after=2 if how == "close" else None)
        replay.wait_for_fixes(1, f"{what}: the first fix")
        replay.wait_for(replay.keys_on, f"{what}: the keys' settings")
        if isinstance(how, bytes):
            replay.press(how)
        elif isinstance(how, int):
            replay.proc.send_signal(how)
        status = replay.finish()
        if status != expected:
            fail(f"{what}: exit {status}, not {expected}")
        replay.restored(what)
        replay.close()


def no_keys_without_the_terminal():
    path = track("quiet.plt", 10)
    # Standard input a pipe that carries keys: they are no keys, the replay runs to its end.
    read_end, write_end = os.pipe()
    os.write(write_end, b" q\x1b[C")
    os.close(write_end)
    replay = Replay(["--delay", "20", *STANDARD, path], stdin_terminal=False, stdin=read_end)
    os.close(read_end)
    status = replay.finish()
    if status != 0 or replay.times() != list(range(43200, 43210)):
        fail(f"standard input a pipe: exit {status}, fixes {replay.times()}")
    replay.close()
    if RUNNER:
        return  # Wine's console holds the terminal itself; no /dev/stdin there
    # A terminal whose keys another program reads already (a second replay on it).
    replay = Replay(["--delay", "100", *STANDARD, path], keys_taken=True)
    replay.press(b" q")
    status = replay.finish()
    if status != 0 or replay.times() != list(range(43200, 43210)):
        fail(f"keys taken already: exit {status}, fixes {replay.times()}")
    replay.restored("keys taken already")
    replay.close()
    # The track read from the terminal itself (an NMEA log typed in, its lines ending in the LF
    # a terminal makes of Enter): the terminal stays as it is, its lines the track's.
    replay = Replay(["--delay", "20", "--format", "nmea", "--sentences", "standard", "/dev/stdin"])
    lines = []
    for i in range(10):
        body = f"GPRMC,1200{i:02d}.00,A,4806.0000,N,01130.0000,E,0.0,0.0,150624,,,A"
        checksum = 0
        for c in body.encode():
            checksum ^= c
        lines.append(f"${body}*{checksum:02X}\n".encode())
    # Its first lines (an epoch ends where the next begins), then its first fix: the program has
    # chosen by then whether the terminal is for keys.
    replay.press(b"".join(lines[:3]))
    replay.wait_for_fixes(1, "the track read from the terminal: the first fix")
    if replay.keys_on():
        fail("the track read from the terminal: the terminal was taken for keys")
    replay.press(b"".join(lines[3:]) + b"\x04")
    status = replay.finish()
    if status != 0 or replay.times() != list(range(43200, 43210)):
        fail(f"the track read from the terminal: exit {status}, fixes {replay.times()}")
    replay.restored("the track read from the terminal")
    replay.close()


def nmea(body):
    checksum = 0
    for c in body.encode():
        checksum ^= c
    return f"${body}*{checksum:02X}\r\n"


def totals_of_every_format():
    """The progress line counts the points a pass sends, whatever the file's format: an NMEA
    log's epochs, not its lines; a GPX file's points."""
    log = os.path.join(work, "epochs.nmea")
    with open(log, "w", newline="") as f:
        for i in range(11):
            t = f"1200{i:02d}.00"
            f.write(nmea(f"GPGGA,{t},4806.{i:04d},N,01130.0000,E,1,08,0.9,500.0,M,,,,"))
            f.write(nmea("GPGSA,A,3,01,02,03,04,,,,,,,,,1.5,0.9,1.2"))
            for n in range(3):
                f.write(nmea(f"GPGSV,3,{n + 1},12,01,40,083,46"))
            f.write(nmea(f"GPRMC,{t},A,4806.{i:04d},N,01130.0000,E,1.0,0.0,150624,,,A"))
    gpx = os.path.join(work, "points.gpx")
    with open(gpx, "w") as f:
        f.write('<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>')
        for i in range(7):
            f.write(f'<trkpt lat="48.{i:04d}" lon="11.5"><time>2024-06-15T12:00:0{i}Z</time>'
                    "</trkpt>")
        f.write("</trkseg></trk></gpx>")
    for path, shown in ((log, rb"11/11 points 100%"), (gpx, rb"7/7 points 100%")):
        replay = Replay(["--delay", "20", "--sentences", "standard", program_path(path)])
        status = replay.finish()
        if status != 0 or not re.search(shown, replay.text()):
            fail(f"{os.path.basename(path)}: exit {status}, the progress line does not say "
                 f"{shown.decode()}: {replay.text()[-200:]!r}")
        replay.close()


for check in (pause_and_speed, jumps, ends_restore_the_terminal, no_keys_without_the_terminal,
              totals_of_every_format):
    print(check.__name__, flush=True)
    check()

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
