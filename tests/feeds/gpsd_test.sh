#!/usr/bin/env bash
# gpsd as a real consumer: it reads the fixture's sentences once from the TCP feed and once from
# the pseudo-terminal, and every position report it makes must carry a fix and one of the
# fixture's UTC times. gpsd runs on free loopback ports, in the foreground, and is stopped here.
# usage: gpsd_test.sh FEEDCAT FIXTURE
set -euo pipefail
feedcat=$1 fixture=$2
tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# Starts the feed in the background; its first notice names where it is ("--tcp: listening on
# 127.0.0.1:N" or "--pty: PATH"), which lands in $where.
# Each feed has a file of its own: an earlier feed still saying goodbye to its clients must not
# write into the next one's first line.
start_feed() {
  local err="$tmp/feed${#pids[@]}.err"
  "$feedcat" "$@" --every 50 --repeat 30 "$fixture" >/dev/null 2>"$err" &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$err" ] && break
    sleep 0.1
  done
  where=$(head -n1 "$err" | sed -e 's/^--tcp: listening on //' -e 's/^--pty: //')
}

check_reports() {
  local source=$1 device=$2
  local port
  port=$(free_port)
  gpsd -N -n -b -S "$port" -F "$tmp/control" -P "$tmp/gpsd.pid" "$device" 2>"$tmp/gpsd.err" &
  pids+=($!)
  local gpsd_pid=$!
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
  timeout 60 gpspipe -w -n 40 "127.0.0.1:$port" >"$tmp/reports" || true
  kill "$gpsd_pid" 2>/dev/null || true
  python3 - "$fixture" "$tmp/reports" "$source" <<'PY'
import json, sys
fixture, reports, source = sys.argv[1:]
times = set()
for line in open(fixture):
    f = line.strip().split(",")
    if f[0] == "$GPRMC":
        hh, mm, ss = f[1][0:2], f[1][2:4], f[1][4:]
        d = f[9]
        times.add(f"20{d[4:6]}-{d[2:4]}-{d[0:2]}T{hh}:{mm}:{float(ss):06.3f}Z")
tpv = [json.loads(l) for l in open(reports) if '"class":"TPV"' in l]
# A device opened between the two sentences of a point first sees a GPGGA, whose time has no
# date: gpsd reports that fix without a time. From the first dated report on, every one counts.
while tpv and "time" not in tpv[0]:
    tpv.pop(0)
bad = [t for t in tpv if t.get("mode", 0) < 2 or t.get("time") not in times]
print(f"{source}: {len(tpv)} position reports, {len(bad)} without a fix or the fixture's time")
for t in bad[:5]:
    print("  ", t)
sys.exit(0 if len(tpv) >= 5 and not bad else 1)
PY
}

start_feed --tcp 0
check_reports tcp "tcp://$where"

start_feed --pty
# gpsd gives up root before it reopens a device; let it open the terminal whatever user it is.
chmod a+rw "$where"
check_reports pty "$where"
