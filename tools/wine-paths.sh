# Sourced: finds Wine's 64-bit loader ($WINE) and its server ($WINESERVER). Debian keeps both in
# /usr/lib/wine and puts on the path only a "wine" script that picks a loader and the server
# (through its alternatives); other systems put wine64 on the path or use a multiarch folder.
# WINE and WINESERVER, when set, are taken as they are.
first_program() {
  local candidate
  for candidate in "$@"; do
    case $candidate in
      */*) [ -x "$candidate" ] && { echo "$candidate"; return 0; } ;;
      *) command -v "$candidate" 2>/dev/null && return 0 ;;
    esac
  done
  return 1
}
: "${WINE:=$(first_program wine64 /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64 \
  /usr/lib64/wine/wine64 wine || echo wine64)}"
: "${WINESERVER:=$(first_program wineserver /usr/lib/wine/wineserver \
  /usr/lib/x86_64-linux-gnu/wine/wineserver /usr/lib64/wine/wineserver || echo wineserver)}"
export WINE WINESERVER
