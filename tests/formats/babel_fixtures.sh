#!/usr/bin/env bash
# Writes one track in the formats GPSBabel writes: babel_fixtures.sh SOURCE.csv OUTPUT-FOLDER
# (track.nmea, track.csv, track.geojson), times in UTC.
set -euo pipefail
source=$1 out=$2
mkdir -p "$out"
rm -f "$out"/track.*
gpsbabel -t -i unicsv,utc=0 -f "$source" -o nmea -F "$out/track.nmea"
gpsbabel -t -i unicsv,utc=0 -f "$source" -o unicsv,utc=0 -F "$out/track.csv"
gpsbabel -t -i unicsv,utc=0 -f "$source" -o geojson -F "$out/track.geojson"
