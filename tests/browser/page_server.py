"""A stand-in for the program's page server, for the page's own tests: it serves web/page/ and
Leaflet at the program's paths and sends, at /events, the events a test scripts (run, track,
fix, end), with the program's catch-up for a page that connects late (the run, the points so
far, the last fix, the end). A test can also drop every stream, as the program drops a client
that does not keep up, to see the page reconnect, and refuse new streams, as the program does
when it follows as many pages as it takes.

Standard library only. Not a model of the program's limits or safety: tests of those run
against the program.
"""
import json
import os
import queue
import re
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LEAFLET = "/usr/share/javascript/leaflet"
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".png": "image/png", ".svg": "image/svg+xml"}
BATCH = 300
DROP = object()


class QuietServer(ThreadingHTTPServer):
    """A browser that goes away in the middle of a reply is no news."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def event_text(name, data):
    return f"event: {name}\ndata: {json.dumps(data, separators=(',', ':'))}\n\n".encode()


class Hub:
    """The events of the current run, and the streams that follow it."""

    def __init__(self):
        self.lock = threading.Lock()
        self.run = None
        self.points = []
        self.fix = None
        self.end = None
        self.clients = []

    def _send(self, chunk):
        for client in self.clients:
            client.put(chunk)

    def start(self, run):
        with self.lock:
            self.run, self.points, self.fix, self.end = run, [], None, None
            self._send(event_text("run", run))

    def track(self, points):
        with self.lock:
            self.points += points
            for i in range(0, len(points), BATCH):
                self._send(event_text("track", {"points": points[i:i + BATCH]}))

    def send_fix(self, fix):
        with self.lock:
            self.fix = fix
            self._send(event_text("fix", fix))

    def send(self, name, data):
        """An event of its own (another vessel's report), not kept for a page that joins."""
        with self.lock:
            self._send(event_text(name, data))

    def finish(self, result="finished"):
        with self.lock:
            self.end = {"result": result}
            self._send(event_text("end", self.end))

    def drop_all(self):
        with self.lock:
            self._send(DROP)

    def connect(self):
        client = queue.Queue()
        with self.lock:
            if self.run is not None:
                client.put(event_text("run", self.run))
                for i in range(0, len(self.points), BATCH):
                    client.put(event_text("track", {"points": self.points[i:i + BATCH]}))
                if self.fix is not None:
                    client.put(event_text("fix", self.fix))
                if self.end is not None:
                    client.put(event_text("end", self.end))
            self.clients.append(client)
        return client

    def disconnect(self, client):
        with self.lock:
            self.clients.remove(client)

    def connected(self):
        with self.lock:
            return len(self.clients)

    def drained(self):
        with self.lock:
            return all(client.empty() for client in self.clients)


class PageServer:
    def __init__(self, page_dir):
        self.page_dir = page_dir
        self.hub = Hub()
        self.connections = 0
        self.refuse = False  # answer /events 503, as the program does when it follows too many
        server = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.path.split("?", 1)[0]
                if path == "/events":
                    if server.refuse:
                        return self.reply(503, b"too many pages\n", "text/plain")
                    return self.stream()
                if path == "/":
                    path = "/index.html"
                file = None
                if re.fullmatch(r"/[A-Za-z0-9_-]+\.[a-z]+", path):
                    file = os.path.join(server.page_dir, path[1:])
                match = re.fullmatch(r"/leaflet/(leaflet\.(?:js|css)|images/[a-z0-9-]+\.png)", path)
                if match:
                    file = os.path.join(LEAFLET, match.group(1))
                if not file or not os.path.isfile(file):
                    return self.reply(404, b"not found\n", "text/plain")
                with open(file, "rb") as f:
                    self.reply(200, f.read(), TYPES.get(os.path.splitext(file)[1], "text/plain"))

            def reply(self, status, body, kind):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def stream(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/event-stream")
                self.send_header("Cache-Control", "no-cache")
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True
                server.connections += 1
                client = server.hub.connect()
                try:
                    self.wfile.write(b": hello\n\n")
                    self.wfile.flush()
                    while True:
                        chunk = client.get()
                        if chunk is DROP:
                            break
                        self.wfile.write(chunk)
                        self.wfile.flush()
                except OSError:
                    pass
                finally:
                    server.hub.disconnect(client)

        self.httpd = QuietServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.hub.drop_all()
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
