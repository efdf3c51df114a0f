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

[ $failures -eq 0 ] && echo "formats: every case as expected"
exit $((failures > 0))
