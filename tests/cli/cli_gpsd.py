#!/usr/bin/env python3
"""trailcast-cli --gpsd: a server of gpsd's JSON protocol, read by gpsd's own clients with no gpsd
running, and compared with a real gpsd reading the NMEA stream of the same run.

Usage: cli_gpsd.py PROGRAM SOURCE_DIR [RUNNER...]

- gpspipe -w: every line JSON; every TPV and SKY agrees with the run's own sentences (standard
  output of the same run): time, position, altitude, speed, course, satellites used, dilutions;
- gpsd reading --tcp of the same run: its TPV and SKY for each time agree with ours;
- gpxlogger: its GPX holds the track's points, by time and position;
- gpsd's Python client (python3-gps) reads TPV and SKY;
- other vessels: every AIS report, scaled or not, split24 or not, as gpsdecode makes it of the
  sentences a watcher with nmea got;
- bad peers: a megabyte request line, broken WATCH arguments, a client that sends and never
  reads, one that watches and never reads, thousands of connects: answered or let go, while
  a watching client goes on receiving every fix and the run ends as it would;
- a lost fix: a TPV of mode 1 without a position;
- a port in use, a bad address: a message naming --gpsd, exit 1, nothing sent.
Under a RUNNER (Wine) the program is the Windows one, the clients this system's.
"""
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gpsfake_reports import free_port, start_gpsd  # noqa: E402

PROGRAM, SOURCE = sys.argv[1], sys.argv[2]
RUNNER = sys.argv[3:]
TRACK = os.path.join(SOURCE, "samples", "harbour-walk-south-west.plt")
# gpsd's Python client is Debian's, for the system's own Python.
SYSTEM_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
failures = []


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def program_path(path):
    return "Z:" + path.replace("/", "\\") if RUNNER else path


class Program:
    """The program running, its standard error read into lines as they come."""

    def __init__(self, track, *args, stdout=subprocess.DEVNULL):
        """`track` None: the track is read from standard input, which `give` writes."""
        self.proc = subprocess.Popen(
            [*RUNNER, PROGRAM, program_path(track) if track else "-", *args], stdout=stdout,
            stdin=subprocess.PIPE if track is None else subprocess.DEVNULL,
            stderr=subprocess.PIPE)
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.proc.stderr:
            with self.changed:
                self.lines.append(raw.decode(errors="replace").rstrip("\r\n"))
                self.changed.notify_all()
        with self.changed:
            self.changed.notify_all()

    def wait_for_line(self, pattern, timeout=60):
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines:
                    match = re.search(pattern, line)
                    if match:
                        return match
                left = deadline - time.monotonic()
                if left <= 0 or not self.reader.is_alive():
                    return None
                self.changed.wait(left)

    def give(self, text):
        """Writes the track to standard input and closes it, beside the run: the program reads
        it only once its servers listen, so every client that is there by then sees every fix."""
        def write():
            self.proc.stdin.write(text.encode())
            self.proc.stdin.close()
        threading.Thread(target=write, daemon=True).start()

    def port(self, option):
        match = self.wait_for_line(option + r": listening on 127\.0\.0\.1:(\d+)")
        return int(match.group(1)) if match else None

    def finish(self, timeout=120):
        try:
            status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            status = None
        self.reader.join(timeout=10)
        return status


class JsonClient:
    """A client of a gpsd server that reads its objects on a thread of its own."""

    def __init__(self, port, watch=b'?WATCH={"enable":true,"json":true};\n'):
        self.sock = socket.create_connection(("127.0.0.1", port), 10)
        self.sock.settimeout(None)
        self.objects = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        if watch:
            self.sock.sendall(watch)

    def _read(self):
        buffered = b""
        try:
            while True:
                chunk = self.sock.recv(65536)
                if not chunk:
                    break
                buffered += chunk
                *lines, buffered = buffered.split(b"\r\n")
                with self.changed:
                    self.objects.extend(json.loads(line) for line in lines if line)
                    self.changed.notify_all()
        except OSError:
            pass
        with self.changed:
            self.changed.notify_all()

    def wait_for(self, accept, timeout=60):
        """The first object `accept` takes, waiting for it."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for o in self.objects:
                    if accept(o):
                        return o
                left = deadline - time.monotonic()
                if left <= 0 or not self.reader.is_alive():
                    return None
                self.changed.wait(left)

    def of_class(self, name):
        with self.changed:
            return [o for o in self.objects if o.get("class") == name]

    def close(self):
        # The reader's recv ends at a shutdown; a close alone would leave it waiting.
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()
        self.reader.join(timeout=10)


def gga_rmc_by_time(sentences):
    """The standard sentences of a run, by their UTC time ("hhmmss.ss"): GGA's and RMC's fields
    and GSA's dilutions."""
    by_time = {}
    latest = None
    for line in sentences.splitlines():
        fields = line.split("*")[0].split(",")
        if fields[0].endswith("GGA"):
            latest = fields[1]
            by_time.setdefault(latest, {})["gga"] = fields
        elif fields[0].endswith("GSA") and latest:
            by_time[latest]["gsa"] = fields
        elif fields[0].endswith("RMC"):
            by_time.setdefault(fields[1], {})["rmc"] = fields
    return by_time


def degrees(text, hemisphere):
    whole = 2 if hemisphere in "NS" else 3
    value = int(text[:whole]) + float(text[whole:]) / 60
    return -value if hemisphere in "SW" else value


def close(a, b, within):
    return a is not None and b is not None and abs(a - b) <= within


def check_against_sentences(name, tpvs, skies, sentences):
    """Each TPV and SKY against the run's own sentences of the same time, to their resolutions."""
    by_time = gga_rmc_by_time(sentences)
    checked = 0
    for tpv in tpvs:
        if "time" not in tpv:
            continue
        key = tpv["time"][11:19].replace(":", "") + "." + tpv["time"][20:22]
        cycle = by_time.get(key)
        if not cycle or "gga" not in cycle or "rmc" not in cycle:
            fail(f"{name}: a TPV at {tpv['time']} the run sent no GGA and RMC for")
            continue
        gga, rmc = cycle["gga"], cycle["rmc"]
        wanted = {
            "mode": 3 if gga[6] != "0" else 1,
            "lat": degrees(gga[2], gga[3]),
            "lon": degrees(gga[4], gga[5]),
            "altMSL": float(gga[9]),
            "speed": float(rmc[7]) * 1852 / 3600,
            "track": float(rmc[8]),
            "eph": float(gga[8]) * 19,
        }
        # To the sentences' resolutions: RMC's course in whole degrees; TPV's speed in mm/s.
        within = {"mode": 0, "lat": 1e-6, "lon": 1e-6, "altMSL": 0.05, "speed": 0.0006,
                  "track": 0.5, "eph": 0.01}
        for field, value in wanted.items():
            if not close(tpv.get(field), value, within[field]):
                fail(f"{name}: TPV at {tpv['time']}: {field} {tpv.get(field)}, "
                     f"the sentences say {value}")
        checked += 1
    for sky in skies:
        key = sky["time"][11:19].replace(":", "") + "." + sky["time"][20:22]
        cycle = by_time.get(key, {})
        if "gga" not in cycle or "gsa" not in cycle:
            fail(f"{name}: a SKY at {sky['time']} the run sent no GGA and GSA for")
            continue
        gsa = cycle["gsa"]
        used = sum(1 for prn in gsa[3:15] if prn)
        if sky.get("uSat") != int(cycle["gga"][7]) or sky.get("uSat") != used:
            fail(f"{name}: SKY at {sky['time']}: uSat {sky.get('uSat')}, GGA and GSA say "
                 f"{cycle['gga'][7]} and {used}")
        if sum(s["used"] for s in sky["satellites"]) != sky.get("uSat"):
            fail(f"{name}: SKY at {sky['time']}: its satellites used are not its uSat")
        for field, place in (("pdop", 15), ("hdop", 16), ("vdop", 17)):
            if not close(sky.get(field), float(gsa[place]), 0.005):
                fail(f"{name}: SKY at {sky['time']}: {field} {sky.get(field)}, GSA says "
                     f"{gsa[place]}")
    return checked


# One run for all the well-behaved clients: the track comes through a FIFO once they are all
# connected, so that each sees every fix.
def replay_to_clients():
    # The first three minutes: 37 fixes 5 s apart, at 20 times their pace.
    track = first_fixes(37)
    work = tempfile.mkdtemp()
    out_path = os.path.join(work, "sentences.nmea")
    gpx_path = os.path.join(work, "log.gpx")
    with open(out_path, "wb") as out:
        program = Program(None, "--gpsd", "0", "--tcp", "0", "--stdout", "--sentences", "full",
                          "--utc-offset", "+00:00", "--speed", "20", stdout=out)
    gpsd = pipe = logger = client = gps_client = None
    try:
        port, tcp_port = program.port("--gpsd"), program.port("--tcp")
        if not port or not tcp_port:
            fail(f"no port said: {program.lines}")
            return
        gpsd, gpsd_port = start_gpsd(f"tcp://127.0.0.1:{tcp_port}")
        if not program.wait_for_line(r"--tcp: client .* connected"):
            fail("gpsd did not connect to the --tcp feed")
            return
        real = JsonClient(gpsd_port)
        pipe = subprocess.Popen(["gpspipe", "-w", f"127.0.0.1:{port}"], stdout=subprocess.PIPE,
                                text=True)
        # gpspipe's WATCH answered: it is watching.
        for line in pipe.stdout:
            if '"class":"WATCH"' in line:
                break
        pipe_lines = []
        pipe_reader = threading.Thread(target=lambda: pipe_lines.extend(pipe.stdout),
                                       daemon=True)
        pipe_reader.start()
        logger = subprocess.Popen(["gpxlogger", "-f", gpx_path, f"127.0.0.1:{port}"],
                                  stderr=subprocess.DEVNULL)
        gps_client = subprocess.Popen([SYSTEM_PYTHON, "-c", GPS_CLIENT, str(port)],
                                      stdout=subprocess.PIPE, text=True)
        client = JsonClient(port)
        if not client.wait_for(lambda o: o.get("class") == "WATCH"):
            fail("our server did not answer a WATCH")
        if gps_client.stdout.readline().strip() != "watching":
            fail("gpsd's Python client did not start")
        # gpxlogger has no word for being connected: a client of ours more stands for it.
        if not JsonClient(port).wait_for(lambda o: o.get("class") == "VERSION"):
            fail("no VERSION on connect")
        program.give(track)
        status = program.finish()
        if status != 0:
            fail(f"the replay ended with {status}: {program.lines}")
        client.close()
        pipe.terminate()
        pipe.wait()
        pipe_reader.join(timeout=10)
        logger.terminate()
        logger.wait()
        python_said = gps_client.communicate(timeout=60)[0]
        # The real gpsd takes its last sentences a moment after the run: wait for its last fix.
        with open(out_path, newline="") as f:
            sentences = f.read()
        last = sorted(gga_rmc_by_time(sentences))[-1]
        last_iso = f"{last[0:2]}:{last[2:4]}:{last[4:6]}"
        real.wait_for(lambda o: o.get("class") == "TPV" and last_iso in o.get("time", "")
                      and "track" in o, timeout=20)
        real.close()

        # Every line gpspipe printed is one JSON object; every TPV and SKY agrees with the run.
        try:
            piped = [json.loads(line) for line in pipe_lines]
        except ValueError as e:
            fail(f"gpspipe printed a line that is no JSON: {e}")
            piped = []
        tpvs = [o for o in piped if o.get("class") == "TPV"]
        skies = [o for o in piped if o.get("class") == "SKY"]
        if len(tpvs) != 37 or len(skies) != 37:
            fail(f"gpspipe: {len(tpvs)} TPV and {len(skies)} SKY for 37 fixes")
        checked = check_against_sentences("gpspipe", tpvs, skies, sentences)
        print(f"gpspipe: {checked} TPV and {len(skies)} SKY agree with the run's sentences")
        compare_with_gpsd(client.of_class("TPV"), client.of_class("SKY"), real)
        check_gpx(gpx_path, track)
        if "TPV" not in python_said or "SKY" not in python_said:
            fail(f"gpsd's Python client read: {python_said!r}")
        else:
            print("gpsd's Python client: " + python_said.strip().replace("\n", "; "))
    finally:
        for p in (pipe, logger, gps_client, gpsd, program.proc):
            if p and p.poll() is None:
                p.kill()
                p.wait()


# gpsd's Python client reading our server: says "watching", then the first TPV and SKY it read.
GPS_CLIENT = r"""
import sys, gps
session = gps.gps(host="127.0.0.1", port=int(sys.argv[1]),
                  mode=gps.WATCH_ENABLE | gps.WATCH_JSON)
print("watching", flush=True)
seen = {}
for report in session:
    kind = report["class"]
    if kind == "TPV" and "TPV" not in seen and session.fix.mode == gps.MODE_3D:
        seen[kind] = "TPV mode %d at %.6f,%.6f, %s" % (session.fix.mode, session.fix.latitude,
                                                      session.fix.longitude, report["time"])
    if kind == "SKY" and "SKY" not in seen and session.satellites_used > 0:
        seen[kind] = "SKY %d of %d satellites used" % (session.satellites_used,
                                                       len(session.satellites))
    if len(seen) == 2:
        break
print("\n".join(seen.values()))
"""


def compare_with_gpsd(tpvs, skies, real):
    """Our TPV and SKY for each time against the real gpsd's last of that time."""
    theirs_tpv = {o["time"]: o for o in real.of_class("TPV") if "time" in o and "track" in o}
    # gpsd's SKY carries no time of its own: it comes of the cycle's GSV, before the cycle's TPV
    # with its time.
    sky_of = {}
    pending = None
    for o in real.objects:
        if o.get("class") == "SKY":
            pending = o
        elif o.get("class") == "TPV" and "time" in o and pending:
            sky_of.setdefault(o["time"], pending)
            pending = None
    # RMC's course is sent in whole degrees; ours is the track's.
    within = {"mode": 0, "lat": 2e-6, "lon": 2e-6, "altMSL": 0.05, "speed": 0.001,
              "track": 0.5, "eph": 0.001, "epx": 0.001, "epy": 0.001, "epv": 0.001,
              "sep": 0.001}
    # gpsd's vertical and spherical estimates at times come of the dilutions of the cycle before
    # (it works them out before it has read the cycle's GSA), so that ours of a cycle are its of
    # the next one.
    times = sorted(theirs_tpv)
    after = dict(zip(times[:-1], times[1:]))
    lagging = {"epv", "sep"}
    compared = 0
    for ours in tpvs:
        theirs = theirs_tpv.get(ours.get("time"))
        if not theirs:
            continue
        compared += 1
        later = theirs_tpv.get(after.get(ours["time"]), {})
        for field, limit in within.items():
            if field in lagging and close(ours.get(field), later.get(field), limit):
                continue
            if not close(ours.get(field), theirs.get(field), limit):
                fail(f"gpsd: TPV at {ours['time']}: {field} ours {ours.get(field)}, "
                     f"gpsd's {theirs.get(field)}")
    if compared < 30:
        fail(f"gpsd: only {compared} fixes of the same time to compare")
    skies_compared = 0
    for ours in skies:
        theirs = sky_of.get(ours.get("time"))
        if not theirs:
            continue
        skies_compared += 1
        for field in ("uSat", "nSat", "xdop", "ydop", "vdop", "tdop", "hdop", "gdop", "pdop"):
            limit = 0 if field in ("uSat", "nSat") else 0.011
            if not close(ours.get(field), theirs.get(field), limit):
                fail(f"gpsd: SKY at {ours['time']}: {field} ours {ours.get(field)}, "
                     f"gpsd's {theirs.get(field)}")
        mine = [(s["PRN"], s["el"], s["az"], s["ss"], s["used"]) for s in ours["satellites"]]
        real_ones = [(s["PRN"], s["el"], s["az"], s["ss"], s["used"])
                     for s in theirs["satellites"]]
        if sorted(mine) != sorted(real_ones):
            fail(f"gpsd: SKY at {ours['time']}: satellites ours {mine}, gpsd's {real_ones}")
    print(f"gpsd: {compared} TPV and {skies_compared} SKY of ours agree with gpsd's")


def check_gpx(path, track):
    """gpxlogger's track points are the track's, by time and position."""
    points = {}
    for line in track.splitlines()[6:]:
        f = line.split(",")
        hms = f[6]
        points[f"20{f[5][4:6]}-{f[5][2:4]}-{f[5][0:2]}T{hms[0:2]}:{hms[2:4]}:{hms[4:6]}"] = (
            float(f[0]), float(f[1]))
    try:
        root = ElementTree.parse(path).getroot()
    except (ElementTree.ParseError, FileNotFoundError) as e:
        fail(f"gpxlogger: no GPX ({e})")
        return
    logged = [p for p in root.iter() if p.tag.endswith("trkpt")]
    matched = 0
    for p in logged:
        stamp = next((c.text for c in p if c.tag.endswith("time")), "")[:19]
        want = points.get(stamp)
        got = (float(p.get("lat")), float(p.get("lon")))
        if not want or abs(want[0] - got[0]) > 2e-6 or abs(want[1] - got[1]) > 2e-6:
            fail(f"gpxlogger: a point {stamp} {got}, the track has {want}")
        else:
            matched += 1
    # gpxlogger logs from its first fix on; the first one or two may come before it listens.
    if matched < len(points) - 2:
        fail(f"gpxlogger: {matched} of the track's {len(points)} points")
    else:
        print(f"gpxlogger: {matched} of {len(points)} points, each the track's")


def first_fixes(count):
    """The track's header and its first `count` points, as its file has them."""
    with open(TRACK, newline="") as f:
        return "".join(f.readlines()[:6 + count])


def bad_peers():
    """Hostile clients beside one that watches: each answered as gpsd answers or let go, and the
    watcher gets every fix while they come and go."""
    program = Program(None, "--gpsd", "0", "--utc-offset", "+00:00", "--speed", "50")
    port = program.port("--gpsd")
    if not port:
        fail(f"bad peers: no port said: {program.lines}")
        program.finish()
        return
    watcher = JsonClient(port)
    watcher.wait_for(lambda o: o.get("class") == "WATCH")
    program.give(first_fixes(49))
    cases = [
        # (name, what it sends, what it must be answered: classes, an ERROR's message start)
        ("a megabyte line", b"?" + b"A" * (1 << 20) + b"\n?VERSION;\n",
         ["VERSION", "ERROR Unrecognized request '?AAAA", "VERSION"]),
        ("broken WATCH JSON", b'?WATCH={"json":tru\n',
         ["VERSION", "ERROR Invalid WATCH", "DEVICES", "WATCH"]),
        ("an unknown command", b"?FOO;\n", ["VERSION", "ERROR Unrecognized request '?FOO;"]),
        ("no question mark", b"VERSION;\n?POLL;\n", ["VERSION", "POLL"]),
        ("bytes that are no text", b"?\xff\x00\x01;\n", ["VERSION", "ERROR Unrecognized"]),
    ]
    for name, sent, wanted in cases:
        client = JsonClient(port, watch=None)
        client.sock.sendall(sent)
        client.wait_for(lambda o, n=len(wanted): len(client.objects) >= n, timeout=20)
        got = [o["class"] + (" " + o["message"] if o["class"] == "ERROR" else "")
               for o in client.objects]
        if len(got) != len(wanted) or not all(g.startswith(w) for g, w in zip(got, wanted)):
            fail(f"bad peers: {name}: answered {[g[:60] for g in got]}")
        client.close()
    # One that sends requests and never reads its answers: let go once 1 MiB of them waits.
    flood = socket.create_connection(("127.0.0.1", port))
    flood.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    dropped = False
    try:
        # The kernel's buffers on both sides take megabytes before the server's bound is reached.
        for _ in range(20000):
            flood.sendall(b"?VERSION;" * 200 + b"\n")
    except OSError:
        dropped = True
    if not dropped:
        fail("bad peers: a client that sends 36 MB of requests and never reads is still served")
    flood.close()
    # One that watches and never reads, and thousands that connect and go: nothing stalls.
    lazy = socket.create_connection(("127.0.0.1", port))
    lazy.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    lazy.sendall(b'?WATCH={"enable":true,"json":true,"nmea":true};\n')
    for _ in range(20):
        held = [socket.create_connection(("127.0.0.1", port)) for _ in range(100)]
        for s in held:
            s.close()
    status = program.finish()
    if status != 0:
        fail(f"bad peers: the replay ended with {status}")
    # The server ends the watcher's connection once it has written it everything.
    watcher.reader.join(timeout=30)
    fixes = len(watcher.of_class("TPV"))
    if fixes != 49:
        fail(f"bad peers: the watcher got {fixes} of the 49 fixes")
    else:
        print("bad peers: answered or let go; the watcher got all 49 fixes")
    lazy.close()
    watcher.close()


def unpaced_with_a_client_that_never_reads():
    """An unpaced run of many fixes, an outage among them, with one watcher that never reads and
    one that does: the run ends as fast as ever, the one that never reads is let go at its bound
    (it gets a small part of the stream), and the reader sees the lost fix as mode 1."""
    # 20,000 fixes a second apart, heading north-east.
    track = "".join(f"h{n}\r\n" for n in range(1, 7)) + "".join(
        f"47.{2692 + i // 10:05d},11.{4042 + i // 10:05d},0,1500,{46221.5 + i / 86400:.10f},,\r\n"
        for i in range(20000))
    program = Program(None, "--gpsd", "0", "--utc-offset", "+00:00", "--outage",
                      "+0:10..+0:20")
    port = program.port("--gpsd")
    if not port:
        fail(f"unpaced: no port said: {program.lines}")
        program.finish()
        return
    lazy = socket.create_connection(("127.0.0.1", port))
    lazy.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    lazy.sendall(b'?WATCH={"enable":true,"json":true,"nmea":true};\n')
    reader = JsonClient(port)
    reader.wait_for(lambda o: o.get("class") == "WATCH")
    program.give(track)
    if program.finish() != 0:
        fail(f"unpaced: the replay failed: {program.lines}")
    reader.reader.join(timeout=60)
    lazy.settimeout(30)
    lazy_bytes = 0
    try:
        while True:
            chunk = lazy.recv(1 << 20)
            if not chunk:
                break
            lazy_bytes += len(chunk)
    except OSError:
        pass
    lazy.close()
    tpvs = reader.of_class("TPV")
    lost = [t for t in tpvs if t.get("mode") == 1]
    if not lost or any("lat" in t or "speed" in t for t in lost):
        fail(f"unpaced: {len(lost)} TPV of a lost fix, {lost[:1]}")
    # A fix's TPV and SKY are above a kilobyte: what the reader took is tens of megabytes.
    if lazy_bytes > 8 << 20 or len(tpvs) < 1000:
        fail(f"unpaced: the client that never reads got {lazy_bytes} bytes, the reader "
             f"{len(tpvs)} TPV")
    else:
        print(f"unpaced: the reader got {len(tpvs)} TPV ({len(lost)} of the outage, mode 1); "
              f"the one that never read was let go after {lazy_bytes} bytes")


def ais_against_gpsdecode():
    """Other vessels (class A and B, a name with quotes) as AIS reports, scaled and not, part A of
    message 24 alone with split24: every report as gpsd's own decoder (gpsdecode) makes it of the
    sentences a watcher with nmea got, field by field."""
    program = Program(None, "--gpsd", "0", "--utc-offset", "+00:00", "--speed", "100",
                      "--ais", program_path(TRACK), "--ais-class", "B",
                      "--ais", program_path(TRACK), "--ais-name",
                      'A "Q" boat')
    port = program.port("--gpsd")
    if not port:
        fail(f"AIS: no port said: {program.lines}")
        program.finish()
        return
    watchers = {
        "unscaled": JsonClient(port, b'?WATCH={"json":true};\n'),
        "scaled, split24": JsonClient(port, b'?WATCH={"json":true,"scaled":true,"split24":true};\n'),
    }
    # The nmea watcher's lines are sentences, not JSON: read apart, from its WATCH answer on.
    nmea_sock = socket.create_connection(("127.0.0.1", port))
    nmea_sock.sendall(b'?WATCH={"nmea":true};\n')
    nmea_file = nmea_sock.makefile("rb")
    for line in nmea_file:
        if b'"class":"WATCH"' in line:
            break
    raw = []
    reader = threading.Thread(target=lambda: raw.extend(l.decode() for l in nmea_file),
                              daemon=True)
    reader.start()
    for w in watchers.values():
        w.wait_for(lambda o: o.get("class") == "WATCH")
    program.give(first_fixes(121))
    if program.finish() != 0:
        fail(f"AIS: the replay failed: {program.lines}")
    reader.join(timeout=30)
    aivdm = "".join(line.rstrip("\r\n") + "\n" for line in raw if line.startswith("!AIVDM"))
    for name, flags in (("unscaled", ["-u"]), ("scaled, split24", ["-s"])):
        watchers[name].reader.join(timeout=30)
        ours = watchers[name].of_class("AIS")
        decoded = subprocess.run(["gpsdecode", "-j", *flags], input=aivdm, capture_output=True,
                                 text=True, timeout=60).stdout
        theirs = [json.loads(line) for line in decoded.splitlines()]
        kinds = sorted({o["type"] for o in ours})
        if len(ours) != len(theirs) or kinds != [1, 5, 18, 24]:
            fail(f"AIS {name}: {len(ours)} reports of kinds {kinds}, gpsdecode {len(theirs)}")
            continue
        for a, b in zip(ours, theirs):
            # The words of the enumerations are gpsd's reference's; the device is ours.
            a = {k: v for k, v in a.items() if k != "device" and not k.endswith("_text")}
            b = {k: v for k, v in b.items() if k != "device" and not k.endswith("_text")}
            # gpsd 3.22 drops the sign of a scaled rate of turn to port: ours keeps it.
            if a.get("scaled") and isinstance(a.get("turn"), int) and a["turn"] < 0:
                a["turn"] = -a["turn"]
            if a != b:
                fail(f"AIS {name}: ours {a}, gpsdecode's {b}")
                break
        else:
            print(f"AIS {name}: {len(ours)} reports as gpsdecode makes them")
    nmea_file.close()
    nmea_sock.close()


def refusals():
    """A port in use, a bad address: the option named, exit 1, nothing sent."""
    taken = socket.socket()
    taken.bind(("127.0.0.1", 0))
    taken.listen()
    cases = [
        (f"{taken.getsockname()[1]}", r"^--gpsd: 127\.0\.0\.1:\d+ is already in use$"),
        ("no.such.host.invalid:2947", r"^--gpsd: unknown address 'no\.such\.host\.invalid'$"),
        ("70000", r"^--gpsd: "),
        ("", r"^--gpsd"),
    ]
    for where, pattern in cases:
        run = subprocess.run([*RUNNER, PROGRAM, program_path(TRACK), "--gpsd", where],
                             capture_output=True, text=True, timeout=120)
        said = run.stderr.strip().splitlines()
        if run.returncode != 1 or run.stdout or not said or not re.search(pattern, said[-1]):
            fail(f"--gpsd {where!r}: exit {run.returncode}, said {said}, sent {run.stdout[:80]!r}")
    taken.close()


refusals()
bad_peers()
# Under Wine a client whose window stays shut holds the program's sending thread once the
# socket's buffers are full (the --tcp feed's as well): natively only.
if not RUNNER:
    unpaced_with_a_client_that_never_reads()
ais_against_gpsdecode()
replay_to_clients()
if failures:
    print(f"{len(failures)} failures")
    sys.exit(1)
print("all well")
