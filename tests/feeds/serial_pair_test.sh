#!/usr/bin/env bash
# The serial feed on one end of a pseudo-terminal pair made by socat, read at the other end:
# the stream must arrive byte for byte. Then the pair vanishes mid-replay: the feed says so once,
# the replay runs to its end, and ends with status 1. With a Wine prefix, the feed is the Windows build on COM5 (then
# COM6), which the prefix maps to the pair's end.
# usage: serial_pair_test.sh FEEDCAT FIXTURE [WINEPREFIX WINE-RUN]
set -euo pipefail
feedcat=$1 fixture=$2 prefix=${3:-} winerun=${4:-}
tmp=$(mktemp -d)
socat_pid=
cleanup() {
  [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null || true
  [ -n "$prefix" ] && rm -f "$prefix/dosdevices/com5" "$prefix/dosdevices/com6"
  rm -rf "$tmp"
}
trap cleanup EXIT

start_pair() {
  socat pty,raw,echo=0,link="$tmp/feed" pty,raw,echo=0,link="$tmp/consumer" &
  socat_pid=$!
  for _ in $(seq 100); do
    [ -e "$tmp/feed" ] && [ -e "$tmp/consumer" ] && return
    sleep 0.1
  done
  echo "socat made no pair"; exit 1
}

run_feed() {
  if [ -n "$prefix" ]; then
    mkdir -p "$prefix/dosdevices"
    ln -sfn "$tmp/feed" "$prefix/dosdevices/com$com"
    "$winerun" "$prefix" "$feedcat" --serial "COM$com:38400" "$@"
  else
    "$feedcat" --serial "$tmp/feed:38400" "$@"
  fi
}

com=5
start_pair
timeout 60 cat "$tmp/consumer" >"$tmp/received" 2>/dev/null &
reader=$!
run_feed --every 20 "$fixture" 2>"$tmp/feed.err"
sleep 1
kill "$reader" 2>/dev/null || true
if ! cmp -s "$fixture" "$tmp/received"; then
  echo "the consumer got $(wc -c <"$tmp/received") bytes, not the fixture's $(wc -c <"$fixture")"
  cat "$tmp/feed.err"
  exit 1
fi

# The device goes away while sentences flow. (socat ended with the first run's close: a new pair.)
kill "$socat_pid" 2>/dev/null || true
wait "$socat_pid" 2>/dev/null || true
rm -f "$tmp/feed" "$tmp/consumer"
# Wine keeps what a COM port stood for once opened: the new pair gets a port of its own.
com=6
start_pair
# Once sentences arrive (a Windows program takes a while to start), the pair goes.
timeout 60 cat "$tmp/consumer" >"$tmp/received" 2>/dev/null &
(
  for _ in $(seq 300); do
    [ "$(wc -c <"$tmp/received")" -gt 200 ] && break
    sleep 0.1
  done
  kill "$socat_pid"
) &
status=0
run_feed --every 20 --repeat 5 "$fixture" 2>"$tmp/feed.err" || status=$?
if [ "$status" -ne 1 ]; then
  echo "the replay ended with status $status when the device went away:"; cat "$tmp/feed.err"; exit 1
fi
# The feed's own notices begin with its option (Wine may add chatter of its own).
if [ "$(grep -c -- "^--serial: writing to .* failed" "$tmp/feed.err")" -ne 1 ] ||
   [ "$(grep -c -- "^--" "$tmp/feed.err")" -ne 1 ]; then
  echo "not one message when the device went away:"; cat "$tmp/feed.err"; exit 1
fi
echo "serial pair: stream arrived whole; a vanished device was reported"
