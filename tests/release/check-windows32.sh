#!/usr/bin/env bash
# The 32-bit Windows programs, checked as built (this machine cannot run them):
#   check-windows32.sh BIN_DIR
# Trailcast.exe and trailcast-cli.exe are PE32 for i386 and import only system libraries besides
# aqmapi.dll. Trailcast.exe takes exactly the five API functions from it by their plain names at
# load; trailcast-cli.exe imports nothing from it (it loads the library for --to-map alone) but
# names the same five. Both carry the manifest and the version information. The stand-in aqmapi.dll exports the same five plain
# names.
set -uo pipefail
bin=$1
objdump=i686-w64-mingw32-objdump
api="aqmAPIsetTimeout aqmFindAqm aqmSendMMstring aqmStartMMapi aqmStopMM"
# Libraries every Windows has. A runtime DLL of the compiler (libstdc++-6.dll, libgcc_s_*.dll,
# libwinpthread-1.dll) would not be there on the user's machine.
system_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll
             user32.dll winmm.dll ws2_32.dll mswsock.dll"
status=0
fail() {
  echo "$1: $2" >&2
  status=1
}

# "DLL member" for every imported function.
imports() {
  $objdump -p "$1" | awk '
    /^\tDLL Name: / { dll = tolower($3); next }
    dll != "" && NF == 0 { dll = ""; next }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print dll, $3 }'
}
exports() {
  $objdump -p "$1" | awk '
    /^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
    on && /^\t\[ *[0-9]+\] / { print $NF; next }
    on { on = 0 }' | sort | xargs
}
pe32() {
  local format
  format=$($objdump -f "$1" 2>/dev/null | sed -n 's/.*file format //p')
  [ "$format" = pei-i386 ] || fail "$1" "not PE32 for i386 (file format: ${format:-unreadable})"
}

for program in Trailcast.exe trailcast-cli.exe; do
  file=$bin/$program
  [ -f "$file" ] || { fail "$file" "missing"; continue; }
  pe32 "$file"
  list=$(imports "$file")
  for dll in $(awk '{print $1}' <<<"$list" | sort -u); do
    [ "$dll" = aqmapi.dll ] && continue
    grep -qw "$dll" <<<"$system_dlls" || fail "$file" "imports $dll, not a system library"
  done
  named=$(awk '$1 == "aqmapi.dll" {print $2}' <<<"$list" | sort | xargs)
  if [ "$program" = Trailcast.exe ]; then
    [ "$named" = "$api" ] || fail "$file" "imports from aqmapi.dll: '$named', not '$api'"
  else
    [ -z "$named" ] || fail "$file" "imports from aqmapi.dll at load: '$named'"
    for name in $api; do
      LC_ALL=C grep -qa "$name" "$file" || fail "$file" "does not name $name for --to-map"
    done
  fi
  grep -q '<activeCodePage' "$file" || fail "$file" "carries no manifest with the UTF-8 code page"
  # The version resource's texts are UTF-16.
  LC_ALL=C grep -qaP 'F\x00i\x00l\x00e\x00V\x00e\x00r\x00s\x00i\x00o\x00n\x00' "$file" ||
    fail "$file" "carries no version information"
done

dll=$bin/aqmapi.dll
if [ -f "$dll" ]; then
  pe32 "$dll"
  named=$(exports "$dll")
  [ "$named" = "$api" ] || fail "$dll" "exports '$named', not '$api'"
else
  fail "$dll" "missing"
fi
[ $status -eq 0 ] && echo "32-bit programs: PE32, the five plain names of aqmapi.dll, system libraries otherwise"
exit $status
