#!/usr/bin/env bash
# A release zip tried as a new user would try it: unpacked into an empty folder, the stand-in
# library copied from standin\ beside the program, Trailcast.exe started under Wine until its
# window appears; then a sample replayed with trailcast-cli.exe --to-map into the stand-in map
# from the zip, every sentence arriving.
#   try-zip.sh ZIP WORK_DIR
# WORK_DIR keeps a Wine prefix of its own between runs (made on the first, which takes a while):
# the programs are ended by name there without touching anyone else's.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(realpath "$1")
mkdir -p "$2"
work=$(cd "$2" && pwd)
prefix=$work/wineprefix
dir=$work/unpacked
source "$root/tools/display.sh"
source "$root/tools/wine-paths.sh"
export WINEDEBUG=-all
wine() { "$root/tools/wine-run" "$prefix" "$@"; }
winpath() { local p=$1; echo "Z:${p//\//\\}"; }

status=0
fail() {
  echo "try-zip: $*" >&2
  status=1
}

rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
cmake -E tar xf "$zip" || { fail "cannot unpack $zip"; exit 1; }
for file in Trailcast.exe trailcast-cli.exe README.txt standin/StandinMap.exe standin/aqmapi.dll \
            samples/pacific-hop.plt; do
  [ -f "$file" ] || fail "$file is missing from the zip"
done
[ -e aqmapi.dll ] && fail "the stand-in aqmapi.dll lies beside Trailcast.exe in the zip"
[ "$(grep -c $'\r$' README.txt)" -eq "$(wc -l <README.txt)" ] || fail "README.txt has lines without CR LF"
[ $status -eq 0 ] || exit 1

ensure_display || exit 1
wine cmd /c exit >/dev/null 2>&1
# Unmanaged windows, as in the window tests: no wait for a window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# Without the moving map's library beside it, trailcast-cli.exe still starts and replays; only
# --to-map needs the library, and says so.
wine trailcast-cli.exe --help >help.txt 2>&1 || fail "trailcast-cli.exe --help without aqmapi.dll: $(head -c 300 help.txt)"
wine trailcast-cli.exe 'samples\pacific-hop.plt' 2>/dev/null | grep -q '^\$GPRMC,' ||
  fail "trailcast-cli.exe without aqmapi.dll printed no sentences"
wine trailcast-cli.exe --to-map 'samples\pacific-hop.plt' >no-library.txt 2>&1; code=$?
[ $code -eq 1 ] && grep -q 'aqmapi.dll was not found' no-library.txt ||
  fail "--to-map without aqmapi.dll: exit $code, '$(cat no-library.txt)'"
cp standin/aqmapi.dll .

# The window: found by its caption, so an error box about a missing library does not count.
"$root/tools/wine-run" "$prefix" Trailcast.exe >/dev/null 2>&1 &
program=$!
caption='^Aquilmap - Track File to Moving Map \(Version [0-9.]+\)$'
window=""
for _ in $(seq 1 300); do
  window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 $program 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || fail "Trailcast.exe showed no window within 30 s"
wine taskkill /im Trailcast.exe >/dev/null 2>&1
for _ in $(seq 1 100); do kill -0 $program 2>/dev/null || break; sleep 0.1; done
kill $program 2>/dev/null && fail "Trailcast.exe did not close when asked"
wait $program 2>/dev/null


# The replay into the stand-in map: every sentence the command line prints arrives in its log.
sample='samples\pacific-hop.plt'
now='2026-12-14 12:00:00'
rm -f map.log
(cd standin && exec "$root/tools/wine-run" "$prefix" StandinMap.exe \
   --log "$(winpath "$dir/map.log")" >/dev/null 2>&1) &
map=$!
wine trailcast-cli.exe --now "$now" "$sample" 2>/dev/null | tr -d '\r' >expected.txt
[ -s expected.txt ] || fail "trailcast-cli.exe printed no sentences"
answered=""
for _ in $(seq 1 100); do
  wine trailcast-cli.exe --to-map --delay 0 --now "$now" "$sample" >to-map.txt 2>&1
  code=$?
  # 2: the map does not answer yet.
  [ $code -eq 2 ] && kill -0 $map 2>/dev/null && { sleep 0.2; continue; }
  answered=$code
  break
done
[ "$answered" = 0 ] || fail "trailcast-cli.exe --to-map ended with status ${answered:-2}: $(cat to-map.txt)"
cp map.log first-replay.log 2>/dev/null

# README.txt's examples, typed as written into the console in this folder: each must reach the
# map (and the TCP client) and say nothing but its status. They would run for minutes; after a
# few seconds the console is closed on them.
if [ "$answered" = 0 ]; then
  grep -E '^  trailcast-cli --to-map ' README.txt | tr -d '\r' | sed 's/^  //' >examples.txt
  [ "$(wc -l <examples.txt)" -ge 2 ] || fail "README.txt shows no --to-map examples"
  while IFS= read -r example; do
    before=$(grep -c '^\$GP' map.log)
    wine cmd /c "$example" >example.out 2>example.err &
    console=$!
    received=""
    if [[ $example == *"--tcp 10110"* ]]; then
      received=$(python3 - <<'PY'
import socket, time
deadline = time.monotonic() + 30
while time.monotonic() < deadline:
    try:
        with socket.create_connection(("127.0.0.1", 10110), timeout=20) as s:
            data = b""
            while b"\n" not in data:
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
            print(data.decode(errors="replace").splitlines()[0] if data else "")
            break
    except OSError:
        time.sleep(0.2)
PY
)
      [[ $received == '$GP'* ]] || fail "$example: a TCP client on port 10110 received '$received'"
    fi
    sleep 5
    wine taskkill /f /im trailcast-cli.exe >/dev/null 2>&1
    wait $console 2>/dev/null
    after=$(grep -c '^\$GP' map.log)
    [ "$after" -gt "$before" ] || fail "$example: no sentence reached the stand-in map"
    # The TCP server's notices are no complaint.
    said=$(tr -d '\r' <example.err | grep -v '^--tcp: ')
    [ -z "$said" ] || fail "$example: said '$(head -c 300 <<<"$said")'"
  done <examples.txt
fi
wine taskkill /im StandinMap.exe >/dev/null 2>&1
for _ in $(seq 1 100); do kill -0 $map 2>/dev/null || break; sleep 0.1; done
kill $map 2>/dev/null && fail "StandinMap.exe did not close when asked"
wait $map 2>/dev/null
# The map logs each call: the mode switched off and on, the sentences, off again at the end.
if [ "$answered" = 0 ] && ! cmp -s <(printf 'STOP\nSTART\n'; cat expected.txt; printf 'STOP\n') first-replay.log; then
  fail "the stand-in map did not log the replay's calls and sentences; see $dir/map.log"
fi

WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1
stop_display
[ $status -eq 0 ] && echo "The zip works as unpacked: window shown, $(wc -l <expected.txt) sentences reached the stand-in map"
exit $status
