#!/usr/bin/env python3
"""The page server as a browser and a prober meet it: the page, its files and Leaflet's with
their content types, byte for byte; 404 for every other path however it is spelled; other
methods refused; never a cross-origin header. And the options: bad --http and --tiles values and
a port in use end the program with a message naming the option, status 1, nothing sent.
"""
import glob
import os
import socket

from webtest import (PROGRAM, RUNNER, SOURCE, Replay, check, command, fail, finish, get,
                     request, sample)
import subprocess

LEAFLET = "/usr/share/javascript/leaflet"
TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".js": "text/javascript; charset=utf-8", ".svg": "image/svg+xml", ".png": "image/png",
         ".json": "application/json", ".ico": "image/x-icon"}


def served_files():
    """Path on the server -> the file it must be, byte for byte."""
    files = {"/": os.path.join(SOURCE, "web", "page", "index.html")}
    for path in sorted(glob.glob(os.path.join(SOURCE, "web", "page", "*"))):
        files["/" + os.path.basename(path)] = path
    files["/leaflet/leaflet.js"] = os.path.join(LEAFLET, "leaflet.js")
    files["/leaflet/leaflet.css"] = os.path.join(LEAFLET, "leaflet.css")
    for path in sorted(glob.glob(os.path.join(LEAFLET, "images", "*"))):
        files["/leaflet/images/" + os.path.basename(path)] = path
    return files


def no_cross_origin(path, headers):
    for name in headers:
        if name.startswith("access-control-"):
            fail(f"{path}: a cross-origin header {name}: {headers[name]}")


def the_page_and_nothing_else():
    replay = Replay(sample("alpine-ride.plt"), "--http", "0", "--speed", "1", "--quiet")
    try:
        address = replay.address()
        origin = "Origin: http://elsewhere.example\r\n"
        for path, file in served_files().items():
            status, headers, body = get(address, path, extra=origin)
            expected = TYPES.get(os.path.splitext(file)[1], "application/octet-stream")
            with open(file, "rb") as f:
                content = f.read()
            if check(status == 200, f"GET {path}: status {status}"):
                check(headers.get("content-type") == [expected],
                      f"GET {path}: content type {headers.get('content-type')}, not {expected}")
                check(body == content, f"GET {path}: not the file's {len(content)} bytes")
                check(headers.get("x-content-type-options") == ["nosniff"], f"GET {path}: sniffed")
            no_cross_origin(path, headers)
            status, headers, body = get(address, path, method="HEAD")
            check(status == 200 and body == b"" and
                  headers.get("content-length") == [str(len(content))],
                  f"HEAD {path}: {status}, {len(body)} bytes, {headers.get('content-length')}")

        # Paths outside the page's own, spelled every way a prober would: none is served, no
        # folder is listed.
        for path in ["/../", "/etc/passwd", "/%2e%2e/", "/%2e%2e/%2e%2e/etc/passwd",
                     "/../../../../etc/passwd", "/..%2f..%2f..%2fetc%2fpasswd",
                     "/leaflet/../../../etc/passwd", "/leaflet/", "/leaflet", "/leaflet/images/",
                     "/leaflet/images", "/web/page/index.html", "/CMakeLists.txt",
                     "/index.html/", "//etc/passwd", "/%00", "/nothing", "/events/x",
                     "/leaflet/leaflet.js.map", "/leaflet/images/../leaflet.js",
                     "/C:/Windows/win.ini", "/Z:/etc/passwd", "/..\\..\\etc\\passwd"]:
            status, headers, body = get(address, path, extra=origin)
            check(status == 404, f"GET {path}: status {status}, not 404")
            check(b"root:" not in body and b"<a href" not in body, f"GET {path}: {body[:80]!r}")
            no_cross_origin(path, headers)
        for raw in [b"GET ../etc/passwd HTTP/1.1\r\n\r\n", b"GET http://x/etc/passwd HTTP/1.1\r\n\r\n",
                    b"NONSENSE\r\n\r\n"]:
            status, headers, body = request(address, raw)
            check(status in (400, 404), f"{raw!r}: status {status}")

        for method in ["POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "CONNECT"]:
            for path in ["/", "/events", "/leaflet/leaflet.js", "/nothing"]:
                status, headers, _ = get(address, path, method=method,
                                         extra=origin + "Content-Length: 0\r\n")
                check(status in (404, 405), f"{method} {path}: status {status}")
                no_cross_origin(f"{method} {path}", headers)
        # A page on loopback answers only requests sent to a loopback name: another site's page
        # that has its own name resolve to 127.0.0.1 sends that name, and gets nothing. A Host
        # header that is no host[:port] is a bad request, as HTTP/1.1 has it.
        port = address[1]
        for host, status in [(f"127.0.0.1:{port}", 200), (f"localhost:{port}", 200),
                             (f"LocalHost:{port}", 200), ("localhost", 200),
                             (f"evil.example:{port}", 403), ("evil.example", 403),
                             (f"127.0.0.1.evil.example:{port}", 403), ("", 403),
                             (f"localhost:{port}x", 400), ("localhost:99999", 400),
                             ("local host", 400), ("[::1", 400), ("localhost/x", 400),
                             ("local\x01host", 400), ("user@localhost", 400)]:
            # An allowed event stream does not end: its answer is checked elsewhere.
            for path in ["/", "/leaflet/leaflet.js"] + ([] if status == 200 else ["/events"]):
                status_got, headers, body = request(
                    address, f"GET {path} HTTP/1.1\r\nHost: {host}\r\n\r\n".encode("latin-1"))
                check(status_got == status, f"GET {path} Host {host!r}: {status_got}, not {status}")
                if status != 200:
                    check(b"<html" not in body.lower() and b"event:" not in body,
                          f"GET {path} Host {host!r}: {body[:80]!r}")
        # Exactly one Host header, whole on its line, whatever the version.
        here = f"localhost:{port}"
        for heads in ["", "X-Host: localhost\r\n", f"Host: {here}\r\nHost: {here}\r\n",
                      f"Host: {here}\r\nhost: evil.example\r\n", f"Host: localhost\r\n :{port}\r\n",
                      f"Host : {here}\r\n"]:
            for version in ["HTTP/1.1", "HTTP/1.0"]:
                for path in ["/", "/events"]:
                    raw = f"GET {path} {version}\r\n{heads}\r\n"
                    status, headers, body = request(address, raw.encode())
                    check(status == 400, f"{raw!r}: status {status}, not 400")
                    check(b"event:" not in body, f"{raw!r}: {body[:80]!r}")
        check(replay.process.poll() is None, "the replay went on through it all")
    finally:
        replay.stop()


def refusals():
    # A port in use: a listener of our own holds it.
    holder = socket.socket()
    holder.bind(("127.0.0.1", 0))
    holder.listen()
    taken = str(holder.getsockname()[1])
    track = sample("alpine-ride.plt")
    cases = [
        (["--http", "abc"], "--http"),
        (["--http", "70000"], "--http"),
        (["--http", "127.0.0.1:"], "--http"),
        (["--http", ""], "--http"),
        (["--http", "[::1"], "--http"),
        (["--http", taken], "--http: port " + taken + " is in use"),
        (["--http", "127.0.0.1:" + taken], "--http: port " + taken + " is in use"),
        (["--http", "0", "--http", "0"], "--http"),
        (["--tiles", "none"], "--tiles"),
        (["--http", "0", "--tiles", "ftp://tiles.example/{z}/{x}/{y}.png"], "--tiles"),
        (["--http", "0", "--tiles", "https://tiles.example/{z}/{x}.png"], "--tiles"),
        (["--http", "0", "--tiles", "https://tiles.example/{z}/{x}/{y}.png\" onload=\""],
         "--tiles"),
        # Placeholders the map does not fill: it would draw no tile at all.
        (["--http", "0", "--tiles", "https://tiles.example/{z}/{x}/{y}.png?key={apikey}"],
         "--tiles wants a URL whose only placeholders are {z} {x} {y} {-y} {s} {r}, which the map "
         "fills; {apikey} is none of them"),
        (["--http", "0", "--tiles", "https://{a-c}.tiles.example/{z}/{x}/{y}.png"], "{a-c}"),
        (["--http", "0", "--tiles", "https://tiles.example/{z}/{x}/{y}{.png"], "--tiles"),
        (["--http", "0", "--tiles", "https://tiles.example/{z}/{x}/{y}}.png"], "--tiles"),
        (["--http", "0", "--tiles", "https://tiles.example/{z}/{x}/{y}{retina}.png"], "{retina} is none"),
    ]
    for args, said in cases:
        result = subprocess.run(command(track, *args, "--tcp", "0"), capture_output=True,
                                timeout=120)
        err = result.stderr.decode("utf-8", "replace")
        check(result.returncode == 1, f"{args}: status {result.returncode}")
        check(said in err, f"{args}: {err!r} does not say {said!r}")
        check(result.stdout == b"", f"{args}: sent {result.stdout[:60]!r}")
        check("listening" not in err, f"{args}: a feed opened before the refusal: {err!r}")
    holder.close()


the_page_and_nothing_else()
refusals()
finish()
