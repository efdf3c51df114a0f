#!/usr/bin/env bash
# trailcast-cli as a process among others: its standard output failing or closed, Ctrl-C in a
# long wait, help and version. Usage: cli_process.sh SOURCE_DIR PROGRAM [RUNNER...]
set -u
src=$1; shift
program=$1; shift
runner=("$@")
track=$src/samples/alpine-ride.plt
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { "${runner[@]}" "$program" "$@"; }
if [ ${#runner[@]} -gt 0 ]; then track="Z:${track//\//\\}"; fi

# A full disk is an error with the system's message, never exit 0 with the sentences lost.
err=$(run "$track" 2>&1 >/dev/full); status=$?
[ $status -eq 1 ] || fail "/dev/full: exit $status"
case $err in *"No space left on device"*) ;; *) fail "/dev/full: message '$err'" ;; esac

# Standard output closed: an error too. Natively only: a Windows program never starts with a
# descriptor closed, and under Wine the free descriptor is taken by Wine itself (its handle of the
# current folder); now and then Wine's connection to its server then fails in programs started
# after it ("wine client error: ... sendmsg: Socket operation on non-socket").
if [ ${#runner[@]} -eq 0 ]; then
  run "$track" >&- 2>/dev/null; status=$?
  [ $status -ne 0 ] || fail "closed standard output: exit 0"
fi

# A reader that goes away early: the program ends, and not with exit 0.
status=$( { { run --loop "$track" 2>/dev/null; echo $? >&4; } | head -c 1 >/dev/null; } 4>&1)
[ -n "$status" ] && [ "$status" -ne 0 ] || fail "closed pipe: exit '$status'"

# Help on standard output with exit 0; version; a usage error names the bad argument.
out=$(run --help); status=$?
[ $status -eq 0 ] || fail "--help: exit $status"
for option in --delay --speed --max-gap --sentences --utc-offset --loop --from --to-map --tcp \
              --udp --serial --pty --stdout --quiet --version --now; do
  [ "$(grep -c -- "^  $option" <<<"$out")" -eq 1 ] || fail "--help: no line for $option"
done
out=$(run --version); [[ $out == "trailcast-cli "[0-9]* ]] || fail "--version: '$out'"
for bad in "--speed 0" "--speed -1" "--speed abc" "--speed nan" "--max-gap -1" \
            "--utc-offset +25:00" "--from 0" "--from -1" "--from x" "--loop 0" \
            "--sentences nmea"; do
  option=${bad%% *}
  out=$(run $bad "$track" 2>&1 >/dev/null); status=$?
  [ $status -eq 1 ] || fail "$bad: exit $status"
  [[ $out == *"$option"* ]] || fail "$bad: message '$out' does not name $option"
done

# Every bad value names its option, also where the window's own message is the reason.
for bad in "--delay NaN" "--loop NaN"; do
  option=${bad%% *}
  out=$(run $bad "$track" 2>&1 >/dev/null); status=$?
  [ $status -eq 1 ] && [[ $out == "$option"* ]] || fail "$bad: exit $status, message '$out'"
done

# A feed option takes one value and never the track file after it; a path that begins with "/"
# is a path on every system (Windows too), not an option.
port_free=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
for args in "--quiet --tcp 0" "--quiet --tcp=0" "--udp 127.0.0.1:$port_free" \
            "--udp 127.0.0.1:$port_free --udp 127.0.0.1:$port_free --stdout"; do
  out=$(run $args "$track" 2>&1 >/dev/null); status=$?
  [ $status -eq 0 ] || fail "$args TRACK: exit $status, '$out'"
done
abs=$src/samples/pacific-hop.plt
out=$(run "$abs" 2>&1 | head -n 1)
[[ $out == '$GPRMC,'* ]] || fail "a path from /: '$out'"

# A track file that cannot be opened is named in the message.
out=$(run "missing-track.plt" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] && [ "${out%$'\r'}" = "missing-track.plt: File not found" ] ||
  fail "a missing track: exit $status, '$out'"

# --quiet: nothing on standard error but errors.
out=$(run --quiet --delay 0 --sentences standard "$track" 2>&1 >/dev/null); status=$?
[ $status -eq 0 ] && [ -z "$out" ] || fail "--quiet: exit $status, said '$out'"

# A start point past the end of the track sends nothing and says so.
out=$(run --from 100000 "$track" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] && [[ $out == *"--from 100000"* ]] || fail "--from past the end: $status '$out'"

# Ctrl-C ends a long delay at once (natively: Wine passes no signal to a console program).
if [ ${#runner[@]} -eq 0 ]; then
  "$program" --delay 30000 "$track" >/dev/null 2>&1 &
  pid=$!
  sleep 0.5
  kill -INT $pid
  for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  if kill -0 $pid 2>/dev/null; then
    fail "Ctrl-C: still running a second after"
    kill $pid
  fi
  wait $pid 2>/dev/null

  # Ctrl-C and SIGTERM end it while it waits in the system: opening a FIFO that has no writer,
  # reading an endless input without line ends (named as the track format: it has no format's
  # first bytes).
  scratch=$(mktemp -d)
  mkfifo "$scratch/fifo"
  for input in "$scratch/fifo" /dev/zero; do
    for signal in INT TERM; do
      format=(); [ "$input" = /dev/zero ] && format=(--format plt)
      "$program" "${format[@]}" "$input" >/dev/null 2>"$scratch/err" &
      pid=$!
      sleep 0.5
      kill -$signal $pid
      for _ in $(seq 1 40); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
      if kill -0 $pid 2>/dev/null; then
        fail "$signal while reading $input: still running two seconds after"
        kill -KILL $pid
      fi
      wait $pid 2>/dev/null; status=$?
      [ $status -eq 0 ] && [ ! -s "$scratch/err" ] ||
        fail "$signal while reading $input: exit $status, '$(cat "$scratch/err")'"
    done
  done
  rm -rf "$scratch"

  # A reader that goes away: the program ends quietly by SIGPIPE, as the manual page says.
  status=$( { { "$program" --loop "$track" 2>/dev/null; echo $? >&4; } | head -c 1 >/dev/null; } 4>&1)
  [ "$status" = 141 ] || fail "closed pipe natively: exit '$status', not 141"
fi

echo "$failures failed"
[ $failures -eq 0 ]
