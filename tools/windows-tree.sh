# Sourced by the scripts that run the Windows programs: the tree they come from
# (TRAILCAST_WINDOWS_BUILD names another one), its Wine prefix, and an X display (display.sh).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/display.sh"
build=${TRAILCAST_WINDOWS_BUILD:-$root/build/windows}
bin=$build/bin
prefix=$build/wineprefix
