#!/usr/bin/env bash
# The track formats people hold, replayed by trailcast-cli: one track written by GPSBabel (an
# independent writer) as an NMEA log, CSV and GeoJSON gives the same fixes as its source; our own
# standard output read back as a log gives itself again; --pass-through sends a log as it was
# recorded; a file without times wants a ground speed; what a format rules out is said.
# Usage: cli_formats.sh SOURCE_DIR PROGRAM [RUNNER...]
set -u
src=$1; shift
program=$1; shift
runner=("$@")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
# Paths as the program sees them: under Wine, the Unix root is drive Z:.
path() { if [ ${#runner[@]} -gt 0 ]; then local p="Z:$1"; echo "${p//\//\\}"; else echo "$1"; fi; }
run() { "${runner[@]}" "$program" "$@"; }
# The fixes of standard sentences: time, position and altitude of each GGA, the date of each RMC.
fixes() { tr -d '\r' | awk -F, '/^\$GPGGA/ { print $2, $3, $4, $5, $6, $10 } /^\$GPRMC/ { print $10 }'; }

bash "$src/tests/formats/babel_fixtures.sh" "$src/tests/formats/fixtures/babel-source.csv" "$tmp" \
  || { echo "FAIL: GPSBabel wrote no fixtures"; exit 1; }
run --sentences standard "$(path "$tmp/track.nmea")" | fixes > "$tmp/nmea.fixes"
[ -s "$tmp/nmea.fixes" ] || fail "the NMEA log gave no fixes"
run --sentences standard "$(path "$tmp/track.csv")" | fixes > "$tmp/csv.fixes"
cmp -s "$tmp/nmea.fixes" "$tmp/csv.fixes" ||
  fail "CSV gives other fixes than the log: $(diff "$tmp/nmea.fixes" "$tmp/csv.fixes" | head -5)"
# GPX, and KML's gx:Track (GPSBabel writes the track a second time as a line without times:
# --track 1 picks the first).
gpsbabel -t -i unicsv,utc=0 -f "$src/tests/formats/fixtures/babel-source.csv" -o gpx -F "$tmp/track.gpx"
gpsbabel -t -i unicsv,utc=0 -f "$src/tests/formats/fixtures/babel-source.csv" -o kml,points=0,track=1 \
  -F "$tmp/track.kml"
run --sentences standard "$(path "$tmp/track.gpx")" | fixes > "$tmp/gpx.fixes"
cmp -s "$tmp/nmea.fixes" "$tmp/gpx.fixes" ||
  fail "GPX gives other fixes than the log: $(diff "$tmp/nmea.fixes" "$tmp/gpx.fixes" | head -5)"
# GPSBabel's KML keeps no height of 0: times and places.
when() { awk 'NF > 1 { print $1, $2, $3, $4, $5 }'; }
run --track 1 --sentences standard "$(path "$tmp/track.kml")" | fixes | when > "$tmp/kml.fixes"
when < "$tmp/nmea.fixes" | cmp -s - "$tmp/kml.fixes" ||
  fail "KML gives other fixes than the log: $(when < "$tmp/nmea.fixes" | diff - "$tmp/kml.fixes" | head -5)"
# Without a pick the line that repeats the track is passed over: the timed track, and status 0.
run --sentences standard "$(path "$tmp/track.kml")" > "$tmp/kml.whole"; status=$?
[ $status -eq 0 ] || fail "GPSBabel's KML without --track: exit $status"
fixes < "$tmp/kml.whole" | when | cmp -s - "$tmp/kml.fixes" ||
  fail "GPSBabel's KML without --track gives other fixes than its track: $(fixes < "$tmp/kml.whole" | when | diff - "$tmp/kml.fixes" | head -5)"
# GPSBabel's KML as it writes it by default: each point a Placemark of a Point and a TimeStamp,
# then the path as a line. The points are the track.
gpsbabel -t -i unicsv,utc=0 -f "$src/tests/formats/fixtures/babel-source.csv" -o kml \
  -F "$tmp/points.kml"
run --sentences standard "$(path "$tmp/points.kml")" > "$tmp/kml.points"; status=$?
[ $status -eq 0 ] || fail "GPSBabel's default KML: exit $status"
fixes < "$tmp/kml.points" | when | cmp -s - "$tmp/kml.fixes" ||
  fail "GPSBabel's default KML gives other fixes than its track: $(fixes < "$tmp/kml.points" | when | diff - "$tmp/kml.fixes" | head -5)"
err=$(run --route 1 "$(path "$tmp/track.csv")" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] || fail "--route with CSV: exit $status"
case $err in *"--route: "*" is no GPX file"*) ;; *) fail "--route with CSV: '$err'" ;; esac

# GPSBabel's GeoJSON keeps no times, nor a height of 0: the same places, driven at a speed. A
# name wins over what the content says.
where() { awk 'NF > 1 { print $2, $3, $4, $5 }'; }
places() { fixes | where; }
where < "$tmp/nmea.fixes" > "$tmp/nmea.places"
for named in "" "--format geojson"; do
  # shellcheck disable=SC2086
  run $named --sentences standard --ground-speed 100 "$(path "$tmp/track.geojson")" | places |
    cmp -s - "$tmp/nmea.places" || fail "GeoJSON ($named) gives other places than the log"
done

# The round trip: our standard sentences, read back as a log, are sent again byte for byte.
track=$(path "$src/samples/alpine-ride.plt")
run --sentences standard --utc-offset +00:00 "$track" > "$tmp/ours.nmea"
run --sentences standard "$(path "$tmp/ours.nmea")" > "$tmp/again.nmea"
cmp -s "$tmp/ours.nmea" "$tmp/again.nmea" || fail "the round trip changed the sentences"

# A log as recorded: every line, AIS and depth included, line ends aside.
{ cat "$tmp/track.nmea"; printf '!AIVDM,1,1,,A,13aGmP0P00PD;88MD5MTDww@2<0L,0*23\r\n$SDDBT,7.8,f,2.4,M,1.3,F*0D\r\n'; } \
  > "$tmp/recorded.nmea"
run --pass-through "$(path "$tmp/recorded.nmea")" | tr -d '\r' > "$tmp/passed.nmea"
tr -d '\r' < "$tmp/recorded.nmea" | cmp -s - "$tmp/passed.nmea" ||
  fail "--pass-through changed the log: $(diff <(tr -d '\r' < "$tmp/recorded.nmea") "$tmp/passed.nmea" | head -5)"

# A broken line is left out and counted; it never reaches an output.
{ head -2 "$tmp/track.nmea"; printf '$GPGGA,000000.00,4700.0000,N,00800.0000,E,1,08,1.0,0.0,M,,,,*00\r\n'; } \
  > "$tmp/broken.nmea"
err=$(run --sentences standard "$(path "$tmp/broken.nmea")" 2>&1 >"$tmp/broken.out"); status=$?
[ $status -eq 0 ] || fail "a log with a broken line: exit $status"
case $err in *"1 record of the file was left out"*) ;; *) fail "broken line not reported: '$err'" ;; esac
grep -q ',4700.0000,' "$tmp/broken.out" && fail "the broken line was sent"

# A route without times: refused as it is, driven at a ground speed.
printf 'lat;lon\n47.1;8.5\n47.11666666666667;8.5\n' > "$tmp/route.csv"
err=$(run "$(path "$tmp/route.csv")" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] || fail "a route without times: exit $status"
case $err in *"a point has no time stamp; drive the path at a speed with --ground-speed"*) ;;
  *) fail "a route without times: message '$err'" ;; esac
out=$(run --sentences standard --ground-speed 10kn --start-time 2024-06-15T08:00:00Z --rate 0.5 \
  "$(path "$tmp/route.csv")" | fixes | awk 'NF > 1 { print $1 }' | tr '\n' ' ')
case $out in "080000.00 080002.00 "*" 080558.00 080600.00 ") ;; *) fail "route at 10 kn, 0.5 Hz: '$out'" ;; esac
[ "$(wc -w <<<"$out")" -eq 181 ] || fail "route at 10 kn, 0.5 Hz: $(wc -w <<<"$out") fixes, not 181"

# What a format rules out, named with the option.
err=$(run --utc-offset +01:00 "$(path "$tmp/track.nmea")" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] || fail "--utc-offset with a log: exit $status"
case $err in *"--utc-offset: the times of "*" are UTC already"*) ;; *) fail "--utc-offset with a log: '$err'" ;; esac
err=$(run --pass-through "$(path "$tmp/track.csv")" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] || fail "--pass-through with CSV: exit $status"
case $err in *"--pass-through: "*" is no NMEA log"*) ;; *) fail "--pass-through with CSV: '$err'" ;; esac
# A malformed file: its place named, after the points before it.
printf '{"type":"LineString","coordinates":[[8.5,47.1],[8.6,47.2],]}' > "$tmp/bad.geojson"
err=$(run --ground-speed 5 "$(path "$tmp/bad.geojson")" 2>&1 >"$tmp/bad.out"); status=$?
[ $status -eq 1 ] || fail "malformed GeoJSON: exit $status"
case $err in *"bad.geojson:1:"*) ;; *) fail "malformed GeoJSON: message '$err'" ;; esac

# Nothing to replay, or beyond what a reader holds: said with what was found or where, exit 1,
# nothing sent.
printf '{"type":"FeatureCollection","features":[{"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[8,47]}}]}' \
  > "$tmp/points.geojson"
printf '{"a":%s}' "$(printf '[%.0s' $(seq 200))" > "$tmp/deep.geojson"
for c in "points.geojson: no line to replay; 1 Point" "deep.geojson:1:133: objects and arrays nested deeper than 128"; do
  name=${c%%:*}
  err=$(run --ground-speed 5 "$(path "$tmp/$name")" 2>&1 >"$tmp/none.out"); status=$?
  [ $status -eq 1 ] || fail "$name: exit $status"
  [ -s "$tmp/none.out" ] && fail "$name: something was sent"
  case $err in *"$c"*) ;; *) fail "$name: message '$err'" ;; esac
done

# A break of the recording: --rate makes up nothing across it, and says so at the end.
printf 'lat,lon,time\n47.1,8.5,2021-05-01T10:00:00Z\n47.1,8.5001,2021-05-01T10:00:02Z\n47.2,8.6,2051-05-01T10:00:10Z\n' \
  > "$tmp/gap.csv"
err=$(run --rate 1 --sentences standard "$(path "$tmp/gap.csv")" 2>&1 >"$tmp/gap.out"); status=$?
[ $status -eq 0 ] || fail "a break with --rate: exit $status"
[ "$(grep -c GGA "$tmp/gap.out")" -eq 4 ] || fail "a break with --rate: $(grep -c GGA "$tmp/gap.out") fixes, not 4"
case $err in *"1 break of more than an hour in the recording: --rate added no fixes across it"*) ;;
  *) fail "a break with --rate: message '$err'" ;; esac

# A path driven so slowly that it ends after 2099, which NMEA 0183 cannot write: refused before
# anything is sent.
printf 'lat,lon\n47.1,8.5\n47.2,8.6\n58.1,8.5\n' > "$tmp/far.csv"
err=$(run --ground-speed 0.001kn "$(path "$tmp/far.csv")" 2>&1 >"$tmp/far.out"); status=$?
[ $status -eq 1 ] || fail "a path past 2099: exit $status"
[ -s "$tmp/far.out" ] && fail "a path past 2099: something was sent"
case $err in "--ground-speed: "*"far.csv: point 3 of the path is reached after 2099"*) ;;
  *) fail "a path past 2099: message '$err'" ;; esac

# "$BODY*HH" and CR LF.
sentence() {
  python3 -c 'import sys, functools
b = sys.argv[1]
print("$%s*%02X" % (b, functools.reduce(lambda x, c: x ^ c, b.encode(), 0)), end="\r\n")' "$1"
}

# Logs as receivers write them. A log of GGA alone has times of day without a date: refused,
# naming --date; dated by --date, by a ZDA at its end, each fix on its own day across midnight.
run --sentences standard --utc-offset +00:00 "$track" > "$tmp/full.nmea"
run --sentences GGA --utc-offset +00:00 "$track" > "$tmp/gga.nmea"
err=$(run --sentences standard "$(path "$tmp/gga.nmea")" 2>&1 >"$tmp/gga.out"); status=$?
[ $status -eq 1 ] || fail "a log without dates: exit $status"
case $err in *"gga.nmea: the log's fixes have no date (GGA); give one with --date YYYY-MM-DD"*) ;;
  *) fail "a log without dates: '$err'" ;; esac
[ -s "$tmp/gga.out" ] && fail "a log without dates sent sentences"
day=$(fixes < "$tmp/full.nmea" | awk 'NF == 1 { print; exit }')  # DDMMYY
iso="20${day:4:2}-${day:2:2}-${day:0:2}"
run --sentences standard --date "$iso" "$(path "$tmp/gga.nmea")" | fixes > "$tmp/dated.fixes"
fixes < "$tmp/full.nmea" | cmp -s - "$tmp/dated.fixes" ||
  fail "--date $iso: other fixes than the log's: $(fixes < "$tmp/full.nmea" | diff - "$tmp/dated.fixes" | head -5)"
{ sentence 'GPGGA,235959.00,4716.1574,N,01124.2560,E,1,07,1.11,458.2,M,,,,'
  cat "$tmp/gga.nmea"; sentence "GPZDA,120000.00,${day:0:2},${day:2:2},20${day:4:2},00,00"; } \
  > "$tmp/midnight.nmea"
out=$(run --sentences standard --date 2000-01-01 "$(path "$tmp/midnight.nmea")" | fixes |
  awk 'NF == 1' | uniq | tr '\n' ' ')
before=$(python3 -c 'import datetime,sys; d=datetime.datetime.strptime(sys.argv[1],"%d%m%y"); print((d-datetime.timedelta(days=1)).strftime("%d%m%y"))' "$day")
[ "$out" = "$before $day " ] || fail "a ZDA at the end of the log: dates '$out', not '$before $day '"
err=$(run --date 2024-06-15 "$(path "$tmp/track.gpx")" 2>&1 >/dev/null); status=$?
[ $status -eq 1 ] || fail "--date with GPX: exit $status"
case $err in *"--date: "*" is no NMEA log"*) ;; *) fail "--date with GPX: '$err'" ;; esac

# A log without a fix is refused, in words that count its lines; nothing is sent.
printf 'hello\r\nworld\r\n' > "$tmp/text.nmea"
{ sentence GPGSV,1,1,00; sentence GPGSV,1,1,00; sentence GPRMC,120001,V,,,,,,,010524,,; } \
  > "$tmp/nofix.nmea"
for c in "text.nmea|--format nmea|no fix in 2 lines: 2 were not NMEA 0183" \
         "nofix.nmea||no fix in 3 lines: 1 position sentence had no fix (RMC), 2 sentences held no position (GSV)"; do
  IFS='|' read -r file option words <<<"$c"
  # shellcheck disable=SC2086
  err=$(run $option --pass-through "$(path "$tmp/$file")" 2>&1 >"$tmp/nofix.out"); status=$?
  [ $status -eq 1 ] || fail "$file without a fix: exit $status"
  case $err in *"$file: $words"*) ;; *) fail "$file without a fix: '$err'" ;; esac
  [ -s "$tmp/nofix.out" ] && fail "$file without a fix sent sentences"
done

# A log among a receiver's binary messages (u-blox frames before and between its sentences) is
# told by its sentences and read past the frames; --pass-through sends whole sentences only,
# never the bare "$GP" the log ends in, which is counted.
printf '\265b\001\007\020\000$\n\r\021!\005\n\377\000$GPGGA,\177\303\021' > "$tmp/ubx.bin"
{ cat "$tmp/ubx.bin"
  n=0
  while IFS= read -r line; do
    n=$((n + 1)); [ $((n % 3)) -eq 0 ] && cat "$tmp/ubx.bin"; printf '%s\r\n' "$line"
  done < "$tmp/full.nmea"
  cat "$tmp/ubx.bin"; printf '$GP'; } > "$tmp/ubx.log"
run --sentences standard "$(path "$tmp/ubx.log")" | cmp -s - "$tmp/full.nmea" ||
  fail "a log among UBX frames: other fixes than the log's"
err=$(run --pass-through "$(path "$tmp/ubx.log")" 2>&1 >"$tmp/ubx.out"); status=$?
[ $status -eq 0 ] || fail "--pass-through of a log among UBX frames: exit $status"
tr -d '\r' < "$tmp/full.nmea" | cmp -s - <(tr -d '\r' < "$tmp/ubx.out") ||
  fail "--pass-through of a log among UBX frames sent other bytes: $(tr -d '\r' < "$tmp/ubx.out" | diff <(tr -d '\r' < "$tmp/full.nmea") - | head -3 | od -c | head -3)"
case $err in *"1 record of the file was left out"*) ;; *) fail "the bare \$GP not counted: '$err'" ;; esac

# A date RMC cannot carry is said once at the end, also with --quiet.
{ sentence GPRMC,120001,A,4706.000,N,00830.000,E,,,010599,,
  sentence GPRMC,120002,A,4706.000,N,00830.000,E,,,010599,,; } > "$tmp/1999.nmea"
err=$(run --quiet --sentences standard "$(path "$tmp/1999.nmea")" 2>&1 >/dev/null); status=$?
[ $status -eq 0 ] || fail "a log of 1999: exit $status"
case $err in "2 track points had a date outside 2000 to 2099"*) ;; *) fail "a log of 1999: '$err'" ;; esac

[ $failures -eq 0 ] && echo "formats: every case as expected"
exit $((failures > 0))
