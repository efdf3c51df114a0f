"""Headless Chromium driven through chromedriver (Debian's chromium and chromium-driver), for the
tests of the live map page.

Every browser has a private profile in a temporary folder, asks nothing of the network by itself
(no updates, no sync, no safe browsing) and resolves no host name but localhost, so a page can
reach loopback and nothing else. The page's console and network requests are logged for the
tests to read.
"""
import json
import os
import shutil
import sys
import tempfile
import time

try:
    from selenium import webdriver
except ImportError:  # a Python of its own (pyenv) before Debian's
    sys.path.append("/usr/lib/python3/dist-packages")
    from selenium import webdriver
from selenium.common.exceptions import JavascriptException, TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = os.environ.get("TRAILCAST_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("TRAILCAST_CHROMEDRIVER", "/usr/bin/chromedriver")
# Conditions are waited on, never slept for; this bounds a wait on a loaded machine.
TIMEOUT = 60


class Browser:
    def __init__(self, width=1100, height=750):
        self.profile = tempfile.mkdtemp(prefix="trailcast-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        arguments = [
            "--headless=new",
            f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}",
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-default-apps",
            "--disable-extensions",
            "--disable-sync",
            "--disable-domain-reliability",
            "--disable-client-side-phishing-detection",
            "--metrics-recording-only",
            "--safebrowsing-disable-auto-update",
            "--disable-features=Translate,OptimizationHints,MediaRouter,DialMediaRouteProvider",
            # Timers of a page in the background run as in the foreground: a second page must
            # keep up while the first is shown.
            "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            # Names do not resolve: nothing but loopback addresses can be reached.
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
            "--disable-dev-shm-usage",
        ]
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root; this browser only sees loopback.
            arguments.append("--no-sandbox")
        for argument in arguments:
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        # Opening a page returns once its document is read: tiles from a server that never
        # answers would hold its load event for ever. Tests wait on what they need.
        options.page_load_strategy = "eager"
        service = Service(CHROMEDRIVER, log_output=os.devnull) if _service_has_log_output() \
            else Service(CHROMEDRIVER, log_path=os.devnull)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_script_timeout(TIMEOUT)
        self.driver.set_page_load_timeout(TIMEOUT)
        self.console = []
        self.requests = []

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition, what, timeout=TIMEOUT):
        """Waits until condition(self) is true (not None, not False) and returns its value."""
        def check(_):
            try:
                return condition(self)
            except JavascriptException:
                return False
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(check)
        except TimeoutException:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}") from None

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent", element_id)

    def read_logs(self):
        """Collects the console messages and the URLs requested since the last call."""
        self.console += self.driver.get_log("browser")
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message.get("method") == "Network.requestWillBeSent":
                self.requests.append(message["params"]["request"]["url"])
        return self.console

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _service_has_log_output():
    import inspect
    return "log_output" in inspect.signature(Service.__init__).parameters


def console_errors(entries, allowed=()):
    """The console's errors but those whose message holds one of `allowed`."""
    return [e["message"] for e in entries
            if e["level"] == "SEVERE" and not any(a in e["message"] for a in allowed)]


def wait_until(condition, what, timeout=TIMEOUT, step=0.05):
    """Waits on a condition outside the browser (a process's output)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)
