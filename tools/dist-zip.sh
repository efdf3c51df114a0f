#!/usr/bin/env bash
# Packs one Windows build tree into a release zip: dist-zip.sh BUILD_DIR win64|win32 OUT_DIR.
# The programs and README.txt at the top, the sample tracks in samples\, the stand-in moving
# map and its aqmapi.dll in standin\ -- never beside Trailcast.exe, where it would be loaded
# instead of the moving map's own library. Prints the zip's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
arch=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
case $arch in
  win64) strip=x86_64-w64-mingw32-strip ;;
  win32) strip=i686-w64-mingw32-strip ;;
  *) echo "dist-zip.sh: unknown architecture '$arch' (win64 or win32)" >&2; exit 1 ;;
esac
version=$(sed -n 's/^#define TRAILCAST_VERSION "\(.*\)"$/\1/p' "$root/res/Version.h")
[ -n "$version" ] || { echo "dist-zip.sh: no version in res/Version.h" >&2; exit 1; }
name=Trailcast-$version-$arch
for file in Trailcast.exe trailcast-cli.exe StandinMap.exe aqmapi.dll; do
  [ -f "$build/bin/$file" ] || { echo "dist-zip.sh: $build/bin/$file is missing" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/samples" "$stage/standin"
# The build keeps debugging information; users get the programs without it.
$strip -o "$stage/Trailcast.exe" "$build/bin/Trailcast.exe"
$strip -o "$stage/trailcast-cli.exe" "$build/bin/trailcast-cli.exe"
$strip -o "$stage/standin/StandinMap.exe" "$build/bin/StandinMap.exe"
$strip -o "$stage/standin/aqmapi.dll" "$build/bin/aqmapi.dll"
cp "$root"/samples/*.plt "$root"/samples/*.gpx "$stage/samples/"
# Windows users read it with Notepad: CR LF line ends.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$root/res/README.txt" >"$stage/README.txt"

rm -f "$out/$name.zip"
# Fixed time stamps: the same sources give the same zip.
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip "--mtime=2000-01-01 00:00:00 UTC" \
   README.txt Trailcast.exe trailcast-cli.exe samples standin)
echo "$out/$name.zip"
