#!/usr/bin/env bash
# Every format read as what it is: from a pipe, a FIFO and "-" (standard input) the same fixes
# as from the file; a text file saved in UTF-16 as its text; a file in no format refused before
# anything is sent; a missing file said as missing.
# Usage: cli_inputs.sh SOURCE_DIR PROGRAM [RUNNER...]
set -u
src=$1; shift
program=$1; shift
runner=("$@")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
path() { if [ ${#runner[@]} -gt 0 ]; then local p="Z:$1"; echo "${p//\//\\}"; else echo "$1"; fi; }
run() { "${runner[@]}" "$program" "$@"; }
# Its messages, line ends aside (the Windows console's CR LF).
said() { tr -d '\r' < "$1"; }
native() { [ ${#runner[@]} -eq 0 ]; }

bash "$src/tests/formats/babel_fixtures.sh" "$src/tests/formats/fixtures/babel-source.csv" "$tmp" \
  || { echo "FAIL: GPSBabel wrote no fixtures"; exit 1; }
gpsbabel -t -i unicsv,utc=0 -f "$src/tests/formats/fixtures/babel-source.csv" -o gpx -F "$tmp/track.gpx"
gpsbabel -t -i unicsv,utc=0 -f "$src/tests/formats/fixtures/babel-source.csv" \
  -o kml,points=0,track=1 -F "$tmp/track.kml"
cp "$src/samples/alpine-ride.plt" "$tmp/track.plt"

# The options each format is read with: GPSBabel's KML holds the track twice (--track 1 picks the
# timed one), its GeoJSON has no times.
options() {
  case $1 in
    kml) echo --track 1 ;;
    geojson) echo --ground-speed 100 --start-time 2024-06-15T08:00:00Z ;;
  esac
}
for format in gpx kml geojson csv nmea plt; do
  file=$tmp/track.$format
  read -ra opts <<<"$(options $format)"
  run --sentences standard "${opts[@]}" "$(path "$file")" > "$tmp/$format.file" 2>"$tmp/err"
  [ -s "$tmp/$format.file" ] || fail "$format from the file: nothing sent: $(cat "$tmp/err")"
  # Standard input as a pipe and as the file itself.
  run --sentences standard "${opts[@]}" - < <(cat "$file") > "$tmp/$format.pipe" 2>"$tmp/err"
  cmp -s "$tmp/$format.file" "$tmp/$format.pipe" ||
    fail "$format through a pipe on '-': $(diff "$tmp/$format.file" "$tmp/$format.pipe" | head -3) $(cat "$tmp/err")"
  run --sentences standard "${opts[@]}" - < "$file" > "$tmp/$format.stdin" 2>"$tmp/err"
  cmp -s "$tmp/$format.file" "$tmp/$format.stdin" ||
    fail "$format on '-' from the file: $(diff "$tmp/$format.file" "$tmp/$format.stdin" | head -3) $(cat "$tmp/err")"
  if native; then
    cat "$file" | run --sentences standard "${opts[@]}" /dev/stdin > "$tmp/$format.devstdin" 2>"$tmp/err"
    cmp -s "$tmp/$format.file" "$tmp/$format.devstdin" ||
      fail "$format through a pipe on /dev/stdin: $(head -c 300 "$tmp/$format.devstdin") $(cat "$tmp/err")"
    # A FIFO whose writer gives the file in pieces: the reader is told it from its first block.
    rm -f "$tmp/fifo"; mkfifo "$tmp/fifo"
    { head -c 100 "$file"; sleep 0.2; tail -c +101 "$file"; } > "$tmp/fifo" &
    run --sentences standard "${opts[@]}" "$tmp/fifo" > "$tmp/$format.fifo" 2>"$tmp/err"
    wait
    cmp -s "$tmp/$format.file" "$tmp/$format.fifo" ||
      fail "$format through a FIFO: $(head -c 300 "$tmp/$format.fifo") $(cat "$tmp/err")"
  fi
done

# Saved in UTF-16 with its mark, as Windows tools save logs: the same fixes as the UTF-8 file.
utf16() { # FILE ENDIAN: the file in UTF-16, its mark first
  if [ "$2" = LE ]; then printf '\xff\xfe'; else printf '\xfe\xff'; fi
  iconv -f UTF-8 -t "UTF-16$2" "$1"
}
sed 's/encoding="UTF-8"/encoding="UTF-16"/' "$tmp/track.gpx" > "$tmp/track16.gpx"
for format in csv nmea gpx geojson plt; do
  source=$tmp/track.$format; [ $format = gpx ] && source=$tmp/track16.gpx
  read -ra opts <<<"$(options $format)"
  for endian in LE BE; do
    utf16 "$source" $endian > "$tmp/utf16.$format"
    run --sentences standard "${opts[@]}" "$(path "$tmp/utf16.$format")" > "$tmp/utf16.out" 2>"$tmp/err"
    cmp -s "$tmp/$format.file" "$tmp/utf16.out" ||
      fail "$format in UTF-16 $endian: $(diff "$tmp/$format.file" "$tmp/utf16.out" | head -3) $(cat "$tmp/err")"
  done
done

# A loop over standard input: GPX (kept in a copy) goes round; the other formats are read once,
# so --loop is refused before anything is sent. "--loop -" loops over standard input, "-" no count.
once=$(grep -c GGA "$tmp/gpx.file")
run --sentences standard --loop 2 - < <(cat "$tmp/track.gpx") > "$tmp/loop.out" 2>"$tmp/err"
[ "$(grep -c GGA "$tmp/loop.out")" -eq $((2 * once)) ] ||
  fail "--loop 2 over GPX on '-': $(grep -c GGA "$tmp/loop.out") fixes, not $((2 * once)): $(said "$tmp/err")"
for loop in "--loop 2" "--loop"; do
  # shellcheck disable=SC2086
  run $loop - < <(cat "$tmp/track.csv") > "$tmp/loop.out" 2>"$tmp/err"; status=$?; err=$(said "$tmp/err")
  [ $status -eq 1 ] && [ ! -s "$tmp/loop.out" ] &&
    [ "$err" = "--loop: - is standard input, which is read once; loop over the track in a file" ] ||
    fail "$loop over CSV on '-': exit $status, '$err'"
done

# In no format the program reads: refused, naming the file, nothing sent.
refusal=": not a track file Trailcast reads (GPX, KML, GeoJSON, CSV, NMEA log, .plt); --format names one"
printf '\xb5\x62\x01\x07\x5c\x00\x10\x2c\x00\x00\r\n,941.2,\r\n' > "$tmp/capture.ubx"
printf 'Easting,Northing,Elevation\r\n512345.1,6123456.2,100\r\n512346.0,6123457.9,101\r\n' > "$tmp/grid.csv"
: > "$tmp/empty.txt"
for name in capture.ubx grid.csv; do
  run "$(path "$tmp/$name")" 2>"$tmp/err" >"$tmp/refused.out"; status=$?; err=$(said "$tmp/err")
  [ $status -eq 1 ] || fail "$name: exit $status"
  [ "$err" = "$(path "$tmp/$name")$refusal" ] || fail "$name: message '$err'"
  [ -s "$tmp/refused.out" ] && fail "$name: sent $(head -c 100 "$tmp/refused.out")"
done
# An empty file or input (not named .plt, whose empty files send nothing): said as such.
run "$(path "$tmp/empty.txt")" 2>"$tmp/err"; status=$?; err=$(said "$tmp/err")
[ $status -eq 1 ] && [ "$err" = "$(path "$tmp/empty.txt"): the file is empty" ] ||
  fail "an empty file: exit $status, '$err'"
run - < /dev/null 2>"$tmp/err"; status=$?; err=$(said "$tmp/err")
[ $status -eq 1 ] && [ "$err" = "-: the input is empty" ] || fail "an empty input: exit $status, '$err'"
run - < "$tmp/capture.ubx" 2>"$tmp/err" >"$tmp/refused.out"; status=$?; err=$(said "$tmp/err")
[ $status -eq 1 ] && [ "$err" = "-$refusal" ] && [ ! -s "$tmp/refused.out" ] ||
  fail "a binary log on '-': exit $status, '$err'"
# Named, it is read as that format.
run --format plt "$(path "$tmp/capture.ubx")" > /dev/null 2>&1 || fail "--format plt: refused"

# A missing file is missing, whatever the options ask of its format.
for opts in "" "--track 1" "--route 1" "--pass-through"; do
  # shellcheck disable=SC2086
  run $opts "$(path "$tmp/missing.gpx")" 2>"$tmp/err" >/dev/null; status=$?; err=$(said "$tmp/err")
  [ $status -eq 1 ] && [ "$err" = "$(path "$tmp/missing.gpx"): File not found" ] ||
    fail "missing file ($opts): exit $status, '$err'"
done

[ $failures -eq 0 ] && echo "inputs: every case as expected"
exit $((failures > 0))
