#!/usr/bin/env bash
# Writes the track of three points as GPSBabel, an independent writer, writes it in GPX 1.0 and
# 1.1 and in KML (a gx:Track and a LineString): gpsbabel_fixtures.sh FOLDER
set -euo pipefail
out=$1
mkdir -p "$out"
cat >"$out/points.csv" <<'CSV'
lat,lon,alt,utc_d,utc_t
47.2692,11.4041,574,2024/05/01,08:00:00
47.2701,11.4052,580.5,2024/05/01,08:00:10
47.2710,11.4063,586,2024/05/01,08:00:20
CSV
babel() { gpsbabel -i unicsv,utc=0 -f "$out/points.csv" -x transform,trk=wpt,del "$@"; }
babel -o gpx,gpxver=1.0 -F "$out/track-1.0.gpx"
babel -o gpx,gpxver=1.1 -F "$out/track-1.1.gpx"
babel -o kml,track=1,points=0 -F "$out/track.kml"
