"""A replay with its live map page: the program started with --http 0, its sentences (--stdout)
read back into fixes as they come, its standard error searched for the page's address."""
import os
import re
import signal
import subprocess
import threading

from browser import wait_until
from sentences import FixReader


class Replay:
    def __init__(self, command, track, *options):
        self.args = [*command, track, "--http", "0", "--stdout", *options]
        self.proc = subprocess.Popen(self.args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, start_new_session=True)
        self.lock = threading.Lock()
        self.reader = FixReader()
        self.stderr = ""
        self.stdout_done = threading.Event()
        self.threads = [threading.Thread(target=self._read_stdout, daemon=True),
                        threading.Thread(target=self._read_stderr, daemon=True)]
        for thread in self.threads:
            thread.start()
        self._url = None

    def _read_stdout(self):
        for raw in self.proc.stdout:
            with self.lock:
                self.reader.add(raw.decode("ascii", errors="replace"))
        self.stdout_done.set()

    def _read_stderr(self):
        while True:
            chunk = os.read(self.proc.stderr.fileno(), 65536)
            if not chunk:
                return
            with self.lock:
                self.stderr += chunk.decode(errors="replace")

    def url(self):
        """The page's address as the program printed it."""
        if self._url is None:
            def printed():
                with self.lock:
                    match = re.search(r"http://127\.0\.0\.1:(\d+)/", self.stderr)
                if match:
                    return match.group(0)
                if self.proc.poll() is not None:
                    raise AssertionError(f"{self.args} ended ({self.proc.returncode}) before it "
                                         f"printed the page's address: {self.stderr!r}")
                return None
            self._url = wait_until(printed, "the page's address on standard error")
        return self._url

    def sent(self):
        """The number of fixes the program has written on standard output so far; a fix is
        counted once the cycle after it has begun (or the output has ended)."""
        with self.lock:
            count = len(self.reader.fixes)
        return count if self.stdout_done.is_set() else max(0, count - 1)

    def fix(self, n):
        """The n-th fix sent (from 1), once it is complete."""
        wait_until(lambda: self.sent() >= n, f"fix {n} on standard output")
        with self.lock:
            return self.reader.fixes[n - 1]

    def fixes(self):
        with self.lock:
            return list(self.reader.fixes)

    def wait(self, timeout):
        code = self.proc.wait(timeout)
        self.stdout_done.wait(timeout)
        return code

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        for thread in self.threads:
            thread.join(10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
