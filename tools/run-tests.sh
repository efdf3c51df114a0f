#!/usr/bin/env bash
# Runs CTest in the native tree, then in the Windows tree under Wine on an X display. One
# wineserver stays up for the whole Windows run, so each test program starts fast.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/display.sh

status=0
ctest --test-dir build/linux -j 2 --output-on-failure --timeout 600 || status=1

ensure_display
export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-run "$WINEPREFIX" cmd /c exit >/dev/null 2>&1
/usr/lib/wine/wineserver -p
# No window manager runs on the test display: unmanaged windows spare Wine its wait for one
# whenever a window is hidden.
tools/wine-run "$WINEPREFIX" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
ctest --test-dir build/windows --output-on-failure --timeout 900 || status=1
/usr/lib/wine/wineserver -k >/dev/null 2>&1
stop_display
exit $status
