"""gpsd for the tests of real consumers: what it makes of a log of sentences (gpsfake plays it to
a gpsd of its own, once, at a fixed pace, and gpsd's JSON reports come back), and a gpsd of the
test's own reading a live feed."""
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

# gpsfake connects to its gpsd as soon as the daemon's control socket exists, which on a busy
# machine can be before the daemon listens ("socket error [Errno 111] Connection refused"), and
# hands it the log through that socket the same way. Such a start is gpsfake's, not the log's:
# it is tried again. A log gpsd does read but reports badly gives the same reports every time.
ATTEMPTS = 3


def free_port():
    """A TCP port on loopback that nothing listens on now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_gpsd(source):
    """A gpsd of its own reading `source` (a URL such as tcp://127.0.0.1:PORT), once it listens
    for clients: (process, port). A gpsd that never listens ends the test."""
    port = free_port()
    gpsd = subprocess.Popen(["gpsd", "-N", "-n", "-S", str(port), source],
                            stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while gpsd.poll() is None and time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), 1).close()
            return gpsd, port
        except OSError:
            time.sleep(0.1)
    gpsd.kill()
    gpsd.wait()
    raise RuntimeError(f"gpsd for {source} did not listen on port {port}")


def gpsd_started(status, reports):
    """Whether gpsd ran and opened the log: gpsfake ended well and gpsd announced the device."""
    return status == 0 and any(r.get("class") == "DEVICE" for r in reports)


def gpsfake_reports(sentences, timeout):
    """gpsd's reports (dictionaries) for `sentences`, the text of a log."""
    with tempfile.NamedTemporaryFile("w", suffix=".nmea", delete=False) as log:
        log.write(sentences)
    try:
        for _ in range(ATTEMPTS):
            run = subprocess.run(["gpsfake", "-1", "-p", "-q", "-c", "0.01", "-P",
                                  str(free_port()), log.name],
                                 capture_output=True, text=True, timeout=timeout)
            reports = [json.loads(line) for line in run.stdout.splitlines()
                       if line.startswith("{")]
            if gpsd_started(run.returncode, reports):
                return reports
            print(f"gpsfake's gpsd did not start (exit {run.returncode}: "
                  f"{run.stderr.strip()[-200:]!r})", file=sys.stderr)
    finally:
        os.unlink(log.name)
    raise RuntimeError(f"gpsfake's gpsd did not start in {ATTEMPTS} tries")
