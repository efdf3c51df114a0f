#!/usr/bin/env bash
# Installs the Debian packages a tree needs, when any is missing: install-deps.sh [TREE]
#   linux    the native tree: trailcast-cli, its tests and benchmarks (no Wine, no mingw-w64)
#   windows  the Windows trees: the cross compilers, Wine and an X display for their tests
#   all      both, and what `make test` and `make fuzz` add (clang's sanitizers and fuzzer)
set -euo pipefail
tree=${1:-all}
# Both trees compile the same sources and tests; the live map page builds Leaflet in.
common=(cmake make g++ ccache googletest libgtest-dev libcli11-dev libasio-dev nlohmann-json3-dev
        python3 libjs-leaflet)
# The native tree: the manual page, the format check, benchmarks, the XML parser (libxml2) and
# the real consumers of the sentences (gpsd, GPSBabel, pynmea2, a serial-line pair), gpsd's
# Python client (a client of --gpsd), and a headless browser for the live map page's tests.
linux=(libbenchmark-dev help2man groff-base clang-format libxml2-dev
       gpsd gpsd-clients python3-gps socat gpsbabel python3-nmea2
       chromium chromium-driver python3-selenium)
# The Windows trees run their tests under Wine on a private X display, against the same consumers
# and the same browser.
windows=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
         wine64 wine fonts-wine xvfb xdotool x11-utils imagemagick zip unzip
         socat gpsbabel python3-nmea2 gpsd gpsd-clients python3-gps
         chromium chromium-driver python3-selenium)
checks=(clang libclang-rt-14-dev)
case $tree in
  linux) packages=("${common[@]}" "${linux[@]}") ;;
  windows) packages=("${common[@]}" "${windows[@]}") ;;
  all) packages=("${common[@]}" "${linux[@]}" "${windows[@]}" "${checks[@]}") ;;
  *) echo "usage: install-deps.sh [linux|windows|all]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
