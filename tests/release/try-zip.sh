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
cp standin/aqmapi.dll .

ensure_display || exit 1
wine cmd /c exit >/dev/null 2>&1
# Unmanaged windows, as in the window tests: no wait for a window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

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
wine taskkill /im StandinMap.exe >/dev/null 2>&1
for _ in $(seq 1 100); do kill -0 $map 2>/dev/null || break; sleep 0.1; done
kill $map 2>/dev/null && fail "StandinMap.exe did not close when asked"
wait $map 2>/dev/null
# The map logs each call: the mode switched off and on, the sentences, off again at the end.
if [ "$answered" = 0 ] && ! cmp -s <(printf 'STOP\nSTART\n'; cat expected.txt; printf 'STOP\n') map.log; then
  fail "the stand-in map did not log the replay's calls and sentences; see $dir/map.log"
fi

WINEPREFIX=$prefix /usr/lib/wine/wineserver -k >/dev/null 2>&1
stop_display
[ $status -eq 0 ] && echo "The zip works as unpacked: window shown, $(wc -l <expected.txt) sentences reached the stand-in map"
exit $status
