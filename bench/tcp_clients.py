#!/usr/bin/env python3
"""Many TCP clients at a recorded pace: `PROGRAM --speed 20 --tcp 0 TRACK` on a 1 Hz track of
POINTS points (a point every 50 ms), with CLIENTS loopback clients connected before the first
point (the track comes through a FIFO). This process reads every client on one epoll loop; a
line's arrival is the kernel's receive time stamp of its bytes (SO_TIMESTAMPNS), so the time this
reader takes to get round a thousand sockets is not counted against the program.

A cycle comes in two parts: its GGA, then after the pace's pause the rest. The schedule of each
part is placed by its earliest arrival at any client (nothing goes out before it is due); a
line's lateness is its arrival after that. Also reported: the program's processor time (user and
system, from /proc) between the first and the last line, as a share of one core, and whether
every client received the same bytes.

Usage: [SENTENCES=full] tcp_clients.py PROGRAM [CLIENTS] [POINTS] [RUNS]   (aims: mean at most 2 ms, at most 10 %
of a core with 1,000 clients)
       tcp_clients.py --floor [CLIENTS]: what the system alone costs for the same writes: a
       process of its own sends a 75-byte line to each of CLIENTS loopback sockets 40 times a
       second (two parts a point at x20) for 10 s, read by the same loop; its user and system
       time as shares of one core.
"""
import os
import re
import select
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import multiprocessing
import threading
import time

SPEED = 20.0
SO_TIMESTAMPNS = getattr(socket, "SO_TIMESTAMPNS", 35)  # Linux's value


def write_track(path, points):
    with open(path, "w", newline="") as f:
        f.write("bench\r\nDatum: WGS 84\r\n-\r\n-\r\n-\r\n-\r\n")
        for i in range(points):
            f.write(f"{47 + i * 1e-5:.7f},11.0000000,0,1500,{46221 + i / 86400:.10f},,\r\n")


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]), int(fields[12])  # user, system
    except OSError:
        return None


def one_run(program, track, fifo, clients_wanted):
    form = ["--sentences", os.environ["SENTENCES"]] if os.environ.get("SENTENCES") else []
    proc = subprocess.Popen([program, "--speed", str(SPEED), *form, "--tcp", "0", fifo],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    first = proc.stderr.readline().decode()
    match = re.search(r"listening on 127\.0\.0\.1:(\d+)", first)
    if not match:
        proc.kill()
        proc.wait()
        sys.exit(f"tcp clients: no listening port reported ({first.strip()!r})")
    notices = []
    connected = threading.Semaphore(0)

    def drain():
        for line in proc.stderr:
            text = line.decode(errors="replace").rstrip()
            notices.append(text)
            if "connected" in text:
                connected.release()

    reader = threading.Thread(target=drain)
    reader.start()
    port = int(match.group(1))
    poll = select.epoll()
    clients = {}
    for _ in range(clients_wanted):
        client = socket.create_connection(("127.0.0.1", port))
        client.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
        client.setblocking(False)
        poll.register(client.fileno(), select.EPOLLIN)
        clients[client.fileno()] = [client, b"", [], []]  # socket, partial line, lines, times
    for _ in range(clients_wanted):
        connected.acquire()

    def feed_track():
        with open(track, "rb") as source, open(fifo, "wb") as sink:
            sink.write(source.read())

    writer = threading.Thread(target=feed_track)
    writer.start()
    open_count = clients_wanted
    ticks_first = ticks_last = None
    wall_first = wall_last = None
    while open_count:
        events = poll.poll()
        now = time.monotonic()
        for fd, _ in events:
            entry = clients[fd]
            data, ancillary, _, _ = entry[0].recvmsg(65536, 64)
            stamp = now
            for level, kind, value in ancillary:
                if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(value) >= 16:
                    seconds, nanoseconds = struct.unpack("qq", value[:16])
                    stamp = seconds + nanoseconds * 1e-9
            if not data:
                poll.unregister(fd)
                open_count -= 1
                continue
            if ticks_first is None:
                ticks_first, wall_first = cpu_ticks(proc.pid), now
            parts = (entry[1] + data).split(b"\n")
            entry[1] = parts.pop()
            entry[2].extend(parts)
            entry[3].extend([stamp] * len(parts))
        if events and open_count:
            ticks = cpu_ticks(proc.pid)
            if ticks is not None:
                ticks_last, wall_last = ticks, now
    proc.wait()
    writer.join()
    reader.join()
    return clients, notices, ticks_first, ticks_last, wall_first, wall_last


def lateness(clients):
    """Each line's lateness in ms, against its part's schedule."""
    keyed = []  # (point, part, arrival)
    for _, _, lines, times in clients.values():
        point = -1
        for line, at in zip(lines, times):
            if line[3:6] == b"GGA":
                point += 1
                keyed.append((point, 0, at))
            else:
                keyed.append((point, 1, at))
    step = 1.0 / SPEED
    anchors = {}
    for point, part, at in keyed:
        anchors[part] = min(anchors.get(part, at), at - point * step)
    return [(at - anchors[part] - point * step) * 1000 for point, part, at in keyed]


def floor_sender(clients_wanted, port_queue, result_queue):
    listener = socket.create_server(("127.0.0.1", 0), backlog=clients_wanted)
    port_queue.put(listener.getsockname()[1])
    connections = []
    for _ in range(clients_wanted):
        connection, _ = listener.accept()
        connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        connections.append(connection)
    line = b"$GPGGA," + b"x" * 66 + b"\r\n"
    rate, seconds = 2 * SPEED, 10
    before, start = os.times(), time.monotonic()
    for k in range(int(rate * seconds)):
        for connection in connections:
            connection.send(line)
        time.sleep(max(0.0, start + (k + 1) / rate - time.monotonic()))
    after, wall = os.times(), time.monotonic() - start
    result_queue.put(((after.user - before.user) / wall * 100,
                      (after.system - before.system) / wall * 100))
    for connection in connections:
        connection.close()


def floor(clients_wanted):
    port_queue, result_queue = multiprocessing.Queue(), multiprocessing.Queue()
    sender = multiprocessing.Process(target=floor_sender,
                                     args=(clients_wanted, port_queue, result_queue))
    sender.start()
    port = port_queue.get()
    poll = select.epoll()
    sockets = {}
    for _ in range(clients_wanted):
        client = socket.create_connection(("127.0.0.1", port))
        client.setblocking(False)
        poll.register(client.fileno(), select.EPOLLIN)
        sockets[client.fileno()] = client
    open_count = clients_wanted
    while open_count:
        for fd, _ in poll.poll():
            if not sockets[fd].recv(65536):
                poll.unregister(fd)
                open_count -= 1
    user, system = result_queue.get()
    sender.join()
    print(f"tcp clients, floor: {clients_wanted} loopback sends of 75 bytes {2 * SPEED:g} times a "
          f"second: {user + system:.1f} % of one core ({user:.1f} user, {system:.1f} system); "
          f"load {os.getloadavg()[0]:.1f}")


def main():
    if sys.argv[1] == "--floor":
        floor(int(sys.argv[2]) if len(sys.argv) > 2 else 1000)
        return
    program = sys.argv[1]
    clients_wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    points = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    with tempfile.TemporaryDirectory() as work:
        track = os.path.join(work, "track.plt")
        write_track(track, points)
        for run in range(1, runs + 1):
            fifo = os.path.join(work, f"track{run}.plt")
            os.mkfifo(fifo)
            clients, notices, t0, t1, w0, w1 = one_run(program, track, fifo, clients_wanted)
            late = lateness(clients)
            streams = {b"\n".join(c[2]) for c in clients.values()}
            counts = sorted(len(c[2]) for c in clients.values())
            hz = os.sysconf("SC_CLK_TCK")
            wall = w1 - w0 if t0 is not None and w1 > w0 else float("nan")
            user, system = ((t1[i] - t0[i]) / hz / wall * 100 for i in (0, 1))
            late.sort()
            print(f"tcp clients: run {run}, {clients_wanted} clients, {points} points at "
                  f"{os.environ.get('SENTENCES') or 'the default form'}, "
                  f"x{SPEED:g}: lateness mean {statistics.mean(late):.2f} ms, median "
                  f"{statistics.median(late):.2f} ms, p99 {late[int(len(late) * 0.99)]:.2f} ms, "
                  f"worst {late[-1]:.2f} ms; {user + system:.1f} % of one core ({user:.1f} user, "
                  f"{system:.1f} system); lines a client "
                  f"{counts[0]}..{counts[-1]}, {len(streams)} distinct stream(s); "
                  f"load {os.getloadavg()[0]:.1f}")
            left = [n for n in notices if "behind" in n or "not reading" in n or "dropped" in n]
            if left:
                print(f"tcp clients: {len(left)} notices of lost data, first: {left[0]}")


if __name__ == "__main__":
    main()
