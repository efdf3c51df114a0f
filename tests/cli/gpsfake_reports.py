"""What gpsd makes of a log of sentences: gpsfake plays it to a gpsd of its own, once, at a fixed
pace, and gpsd's JSON reports come back. Shared by the tests of real consumers."""
import json
import os
import socket
import subprocess
import tempfile


def free_port():
    """A TCP port on loopback that nothing listens on now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def gpsfake_reports(sentences, timeout):
    """gpsd's reports (dictionaries) for `sentences`, the text of a log."""
    with tempfile.NamedTemporaryFile("w", suffix=".nmea", delete=False) as log:
        log.write(sentences)
    try:
        run = subprocess.run(["gpsfake", "-1", "-p", "-q", "-c", "0.01", "-P", str(free_port()),
                              log.name], capture_output=True, text=True, timeout=timeout)
    finally:
        os.unlink(log.name)
    return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
