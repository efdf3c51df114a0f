#!/usr/bin/env bash
# A receiver's faults on demand and a window of time, as a user runs them: the same faults for the
# same seed, other faults for another, the boundaries of --start-at and --stop-at to the second,
# every refusal naming its option with nothing sent, and the plain replay as it always was.
# Usage: cli_faults.sh SOURCE_DIR PROGRAM [RUNNER...]
set -u
src=$1; shift
program=$1; shift
runner=("$@")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
path() { if [ ${#runner[@]} -gt 0 ]; then local p="Z:$1"; echo "${p//\//\\}"; else echo "$1"; fi; }
run() { "${runner[@]}" "$program" "$@"; }
# Field N of each GGA sentence (1: time, 2 to 5: position).
gga() { tr -d '\r' | awk -F, -v f="$1" '/^\$GPGGA/ { print $(f + 1) }'; }

# Thirty fixes a second apart from 08:00:00 UTC, going north 10 m a second.
{
  echo '<?xml version="1.0"?>'
  echo '<gpx version="1.1" creator="hand" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>'
  for i in $(seq 0 29); do
    printf '<trkpt lat="%.6f" lon="11.5"><ele>500</ele><time>2024-06-15T08:00:%02dZ</time></trkpt>\n' \
      "$(echo "47 + $i * 0.00009" | bc -l)" "$i"
  done
  echo '</trkseg></trk></gpx>'
} > "$tmp/track.gpx"
track=$(path "$tmp/track.gpx")
plain() { run --sentences standard "$@" "$track"; }
plain > "$tmp/plain.nmea" || fail "the plain replay failed"
[ "$(gga 2 < "$tmp/plain.nmea" | wc -l)" -eq 30 ] || fail "the plain replay sent no 30 fixes"

# The default stays: a seed alone, no noise and no outage change nothing.
for args in "--seed 9" "--noise 0" "--dropout 0"; do
  # shellcheck disable=SC2086
  plain $args | cmp -s - "$tmp/plain.nmea" || fail "$args changed the sentences"
done

# Noise: positions move, times do not; the same seed repeats, another differs.
plain --noise 5 --seed 3 > "$tmp/noise3.nmea"
plain --noise 5 --seed 3 | cmp -s - "$tmp/noise3.nmea" || fail "--noise: the same seed differs"
plain --noise 5 --seed 4 | cmp -s - "$tmp/noise3.nmea" && fail "--noise: another seed is the same"
# One run after the other, into files: two programs at once under Wine on a loaded machine are
# no part of what is checked.
plain --noise 5 > "$tmp/noise-default.nmea"
plain --noise 5 --seed 1 > "$tmp/noise1.nmea"
cmp -s "$tmp/noise-default.nmea" "$tmp/noise1.nmea" ||
  fail "--noise: the default seed is not 1: $(diff "$tmp/noise-default.nmea" "$tmp/noise1.nmea" | head -4 | tr '\n' ';')"
cmp -s <(gga 1 < "$tmp/noise3.nmea") <(gga 1 < "$tmp/plain.nmea") || fail "--noise moved the times"
[ "$(paste -d' ' <(gga 2 < "$tmp/noise3.nmea") <(gga 2 < "$tmp/plain.nmea") | awk '$1 != $2' |
  wc -l)" -ge 25 ] || fail "--noise moved too few latitudes"

# An outage: its fixes stand where the last fix was, from one end to the other, both included.
plain --outage +10..2024-06-15T08:00:14Z > "$tmp/outage.nmea"
paste -d' ' <(gga 1 < "$tmp/outage.nmea") <(gga 2 < "$tmp/outage.nmea") \
  <(gga 2 < "$tmp/plain.nmea") > "$tmp/outage.fixes"
held=$(awk 'NR == 10 { print $3 }' "$tmp/outage.fixes")
awk -v held="$held" '{ t = substr($1, 5, 2) + 0
  if (t >= 10 && t <= 14 ? $2 != held : $2 != $3) bad = bad " " t }
  END { if (bad != "") { print bad; exit 1 } }' "$tmp/outage.fixes" >/dev/null ||
  fail "--outage +10..08:00:14Z: $(tr '\n' ';' < "$tmp/outage.fixes")"
[ "$(gga 1 < "$tmp/outage.nmea" | wc -l)" -eq 30 ] || fail "--outage: a fix went missing"
# And the receiver says it has no fix then, as receivers do: GGA quality 0, RMC status V; a fix
# before and after.
quality=$(gga 6 < "$tmp/outage.nmea" | tr '\n' ' ')
[ "$quality" = "1 1 1 1 1 1 1 1 1 1 0 0 0 0 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 " ] ||
  fail "--outage: GGA qualities $quality"
status=$(tr -d '\r' < "$tmp/outage.nmea" | awk -F, '/^\$GPRMC/ { printf "%s", $3 }')
[ "$status" = "AAAAAAAAAAVVVVVAAAAAAAAAAAAAAA" ] || fail "--outage: RMC status $status"

# Dropped cycles: whole cycles of the plain replay left out, the same ones for the same seed.
plain --dropout 0.5 > "$tmp/dropout.nmea"
kept=$(gga 1 < "$tmp/dropout.nmea" | wc -l)
[ "$kept" -gt 3 ] && [ "$kept" -lt 27 ] || fail "--dropout 0.5: $kept of 30 cycles sent"
grep -vxF -f "$tmp/plain.nmea" "$tmp/dropout.nmea" >/dev/null && fail "--dropout sent other sentences"
[ "$(grep -c RMC "$tmp/dropout.nmea")" -eq "$kept" ] || fail "--dropout split a cycle"
plain --dropout 0.5 | cmp -s - "$tmp/dropout.nmea" || fail "--dropout: the same seed differs"
out=$(plain --dropout 1 2>&1); status=$?
[ $status -eq 0 ] && [ -z "$out" ] || fail "--dropout 1: exit $status, '$out'"

# The window: its ends included, as offsets or UTC times, beside --from.
window() {
  local want=$1; shift
  local got
  got=$(plain "$@" | gga 1 | cut -c1-6 | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "$*: sent '$got', not '$want'"
}
window "080010 080011 080012 " --start-at +10 --stop-at +12
window "080010 080011 080012 " --start-at 2024-06-15T08:00:09.5Z --stop-at +0:12.9
window "080028 080029 " --start-at 2024-06-15T10:00:28+02:00
window "080000 080001 " --stop-at 2024-06-15T08:00:01Z
window "080005 " --start-at +5 --stop-at +5
window "080007 080008 " --start-at +5 --from 8 --stop-at +8
window "" --start-at +1:00
# The moving map's form sends the window's first point as --from sends a point, with the speed
# from the one before.
run --start-at +10 --stop-at +12 "$track" > "$tmp/window-map.nmea"
run --from 11 "$track" | head -6 > "$tmp/from-map.nmea"
cmp -s "$tmp/window-map.nmea" "$tmp/from-map.nmea" ||
  fail "--start-at: the map's form differs from --from's"

# Refusals: the option named, exit 1, nothing sent.
refused() {
  local want=$1; shift
  local out err status
  out=$(run "$@" "$track" 2>"$tmp/err"); status=$?
  err=$(tr -d '\r' < "$tmp/err")
  [ $status -eq 1 ] && [ -z "$out" ] && [[ $err == "$want"* ]] ||
    fail "$*: exit $status, sent ${#out} bytes, said '$err'"
}
for option in --noise --dropout --start-at --stop-at --outage --seed; do
  grep -q -- "^  $option" <(run --help) || fail "--help: no line for $option"
done
refused "--noise wants metres" --noise -1
refused "--noise wants metres" --noise NaN
refused "--noise wants metres" --noise ""
refused "--dropout wants a share from 0 to 1" --dropout 1.5
refused "--dropout wants a share from 0 to 1" --dropout -0.1
refused "--seed wants a whole number" --seed -1
refused "--start-at wants a time" --start-at yesterday
refused "--stop-at wants a time" --stop-at +1:60
refused "--outage wants FROM..TO" --outage +10
refused "--outage wants FROM..TO" --outage +10..soon
refused "--start-at +20 is after --stop-at +10" --start-at +20 --stop-at +10
refused "--start-at 2024-06-15T08:00:20Z is after --stop-at +10 in " \
  --start-at 2024-06-15T08:00:20Z --stop-at +10
refused "--outage +5..+1 ends before it starts" --outage +5..+1
refused "--outage +30..+40: outside the track, whose points run from 2024-06-15T08:00:00Z to 2024-06-15T08:00:29Z" \
  --outage +1..+2 --outage +30..+40
refused "--outage 2024-06-15T07:00:00Z..2024-06-15T07:59:59Z: outside the track" \
  --outage 2024-06-15T07:00:00Z..2024-06-15T07:59:59Z
refused "--outage 2024-06-15T08:00:20Z..+10: outside the track" --outage 2024-06-15T08:00:20Z..+10
refused "--noise: --pass-through sends a log" --noise 1 --pass-through
refused "--noise: At Most 1" --noise 1 --noise 2
refused "--start-at +1:00: no point of the track lies in that span" --start-at +1:00
refused "--stop-at 2024-06-15T07:59:59Z: no point of the track" --stop-at 2024-06-15T07:59:59Z

[ $failures -eq 0 ] || exit 1
echo "all passed"
