#!/usr/bin/env python3
"""Every command line the README and the manual page show for trailcast-cli, run as written.

Usage: readme_commands.py SOURCE_DIR PROGRAM

The README's code blocks (lines indented by four spaces) and the manual page's examples run in a
scratch folder, with `trailcast-cli` on the PATH and the track files they name made there. A
block that names a placeholder (TRACKFILE, [OPTIONS], "...") is a pattern, not a command, and is
only listed. A command still running after a while (a loop until Ctrl-C, a server, gpsd) gets
Ctrl-C, as its user would give it. Each must end without an error: exit status 0 (or the signal
it was given), nothing on standard error but the program's notices, and sentences where the
README says they go.
"""
import json
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

from gpsfake_reports import ATTEMPTS, gpsd_started

SOURCE, PROGRAM = sys.argv[1], os.path.abspath(sys.argv[2])
failures = []
PLACEHOLDERS = ("TRACKFILE", "[OPTIONS]", " ... ")
TRACK_DATE = "2025-12-09"  # of make_track's points, in UTC as in the track's zone
RUN_FOR = 6  # seconds before a command that keeps running is given Ctrl-C
# What trailcast-cli may say on standard error besides errors.
NOTICES = re.compile(
    r"^(--tcp: listening on .*|--gpsd: listening on .*|--http: the page is at http://.*|--tcp: client .* (connected|disconnected.*)|--pty: /dev/.*|"
    r"File finished|"
    r"Cancelled|\d+ points? .*|)$")


def readme_blocks():
    """The README's code blocks, as lists of lines."""
    blocks, block = [], []
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
        for line in readme:
            line = line.rstrip("\n")
            if line.startswith("    ") and line.strip():
                block.append(line[4:])
            elif block and not line.strip():
                continue  # a blank line inside a block
            elif block:
                blocks.append(block)
                block = []
    if block:
        blocks.append(block)
    return blocks


def manual_examples():
    """The manual page's examples: the text after [EXAMPLES], bold markup taken off."""
    with open(os.path.join(SOURCE, "docs", "trailcast-cli.h2m"), encoding="utf-8") as h2m:
        text = h2m.read()
    section = text.split("[EXAMPLES]", 1)[1].split("\n[", 1)[0]
    commands = []
    for line in section.splitlines():
        if line.startswith(".B "):
            commands.append(line[3:].replace("\\-", "-"))
    return [[c] for c in commands]


def make_track(path, points):
    """A track of `points` points a tenth of a second apart along a street, in feet."""
    lines = ["Trailcast test track", "Datum: WGS 84", "Altitude: feet", "Name: walk",
             "A tenth of a second apart",
             "latitude,longitude,flag,altitude,day number,date DDMMYY,time HHMMSS"]
    for k in range(points):
        day = 46000.5 + k * 0.1 / 86400
        lines.append(f"{47.26929 + k * 1e-5:.7f},{11.40426 + k * 1e-5:.7f},0,1500,{day:.10f},,")
    with open(path, "w", newline="") as track:
        track.write("\r\n".join(lines) + "\r\n")


def reports_in(out):
    """gpsd's JSON reports among the lines gpsfake printed."""
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


def run_line(line, work, env):
    """Runs one command line in bash; answers (status, stdout, stderr, interrupted)."""
    out_path, err_path = os.path.join(work, ".out"), os.path.join(work, ".err")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        process = subprocess.Popen(["bash", "-c", line], cwd=work, env=env, stdout=out,
                                   stderr=err, stdin=subprocess.DEVNULL, start_new_session=True)
        interrupted = False
        try:
            process.wait(timeout=RUN_FOR)
        except subprocess.TimeoutExpired:
            interrupted = True
            os.killpg(process.pid, signal.SIGINT)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                failures.append(f"{line!r}: did not end on Ctrl-C")
        # gpsd and other children in the group go too.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    with open(out_path, "rb") as out, open(err_path, "rb") as err:
        return process.returncode, out.read().decode(errors="replace"), \
            err.read().decode(errors="replace"), interrupted


def fixes_in(work, line):
    """How many fixes the log a gpsfake line replays holds: its GGA sentences."""
    log = os.path.join(work, line.split("#")[0].split()[-1])
    with open(log, encoding="ascii", errors="replace") as f:
        return sum(1 for l in f if l[3:6] == "GGA")


def check_line(line, status, out, err, interrupted, work):
    # gpsd and gpsfake speak for themselves ("gpsd:ERROR: ..." when they fail, checked below).
    program_errors = [l for l in err.splitlines() if not NOTICES.match(l.strip("\r"))
                      and not l.startswith(("gpsd:", "gpsfake:"))]
    if "trailcast-cli" in line and program_errors:
        failures.append(f"{line!r}: says on standard error: {program_errors[:3]}")
    if not interrupted and status != 0:
        failures.append(f"{line!r}: exit status {status}: {err.strip()[:300]}")
    if interrupted and status not in (0, -signal.SIGINT, 128 + signal.SIGINT):
        failures.append(f"{line!r}: exit status {status} after Ctrl-C: {err.strip()[:300]}")
    if line.startswith("gpsfake"):
        reports = reports_in(out)
        # As the README says: a TPV with a 3D fix and the track's time for every fix of the log.
        fixes = [r for r in reports if r.get("class") == "TPV" and r.get("mode") == 3 and
                 r.get("time", "").startswith(TRACK_DATE)]
        if not fixes or len(fixes) != fixes_in(work, line):
            failures.append(f"{line!r}: gpsd reported {len(fixes)} 3D fixes with the track's "
                            f"time, not one for each of the log's {fixes_in(work, line)}: "
                            f"{out[-300:]!r}")
    elif "trailcast-cli" in line and ">" not in line.split("#")[0]:
        command = line.split("#")[0]
        to_stdout = "--stdout" in command or not any(
            o in command for o in ("--tcp", "--udp", "--serial", "--pty", "--to-map"))
        if to_stdout and "$GPRMC" not in out:
            failures.append(f"{line!r}: no sentences on standard output")


def tcp_client_lines(work, port, seconds):
    """Reads what a TCP server on this machine sends for a while."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1) as client:
                data = b""
                client.settimeout(0.5)
                while time.monotonic() < deadline and b"$GPRMC" not in data:
                    try:
                        data += client.recv(4096)
                    except socket.timeout:
                        pass
                return data
        except OSError:
            time.sleep(0.1)
    return b""


def main():
    with tempfile.TemporaryDirectory() as work:
        bin_dir = os.path.join(work, ".bin")
        os.mkdir(bin_dir)
        os.symlink(PROGRAM, os.path.join(bin_dir, "trailcast-cli"))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
        make_track(os.path.join(work, "track.plt"), 130)
        make_track(os.path.join(work, "walk.plt"), 20)

        ran = 0
        for block in readme_blocks() + manual_examples():
            text = "\n".join(block)
            if "trailcast-cli" not in text and "gpsd" not in text:
                continue  # make, git and the like: the build itself runs them
            if any(p in text for p in PLACEHOLDERS):
                print(f"pattern, not run: {block[0]}")
                continue
            server = None
            if "trailcast-cli" not in text:
                # A reader of the window's TCP server: a replay serving the same port stands in.
                server = subprocess.Popen(
                    [PROGRAM, "--quiet", "--speed", "1", "--loop", "--tcp", "10110", "track.plt"],
                    cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if not tcp_client_lines(work, 10110, 10):
                    failures.append("the stand-in server on port 10110 sent nothing")
            for line in block:
                if line.lstrip().startswith("#"):
                    continue
                status, out, err, interrupted = run_line(line, work, env)
                for _ in range(ATTEMPTS - 1):
                    if not line.startswith("gpsfake") or gpsd_started(status, reports_in(out)):
                        break
                    # gpsfake's own start can fail on a busy machine: see gpsfake_reports.
                    status, out, err, interrupted = run_line(line, work, env)
                check_line(line, status, out, err, interrupted, work)
                ran += 1
            if server:
                server.send_signal(signal.SIGINT)
                server.wait(timeout=10)
        if ran < 10:
            failures.append(f"only {ran} command lines found in the README and manual page")
        print(f"{ran} documented command lines run")

    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
