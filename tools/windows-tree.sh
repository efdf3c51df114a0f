# Sourced by the scripts that run the Windows programs: the tree they come from
# (TRAILCAST_WINDOWS_BUILD names another one), its Wine prefix, Wine itself (wine-paths.sh) and an
# X display (display.sh).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/display.sh"
source "$root/tools/wine-paths.sh"
build=${TRAILCAST_WINDOWS_BUILD:-$root/build/windows}
bin=$build/bin
prefix=$build/wineprefix

# Wine draws the caption buttons with the Marlett font and its dialogs in Tahoma (Debian's
# fonts-wine). Without them the buttons come out as letters ("0 1 r"), so a picture taken then
# would show a broken window: refuse it.
require_wine_fonts() {
  local dir=/usr/share/wine/fonts missing=()
  for font in marlett.ttf tahoma.ttf; do
    [ -f "$dir/$font" ] || missing+=("$font")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Wine's fonts are missing (${missing[*]} in $dir): install fonts-wine (make deps)" \
      "before taking a picture" >&2
    exit 1
  fi
}
