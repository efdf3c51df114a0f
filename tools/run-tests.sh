#!/usr/bin/env bash
# Runs CTest in the native tree, in a sanitizer tree and (the unit tests) in a Release tree, fuzzes
# every fuzz target briefly, then runs CTest in the Windows tree under Wine on an X display. One
# wineserver stays up for the whole Windows run, so each test program starts fast.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/display.sh
source tools/wine-paths.sh

status=0
ctest --test-dir build/linux -j 2 --output-on-failure --timeout 600 || status=1

# The portable tests once more under AddressSanitizer and UndefinedBehaviorSanitizer (Debug
# builds in half the time, and the sanitizers need no optimiser), then a few seconds of every
# fuzz target. Their output shows only when they fail.
mkdir -p build/asan
if { cmake -S . -B build/asan -DCMAKE_MESSAGE_LOG_LEVEL=WARNING -DTRAILCAST_SANITIZE=ON \
       -DCMAKE_BUILD_TYPE=Debug &&
     cmake --build build/asan -j 2 &&
     ctest --test-dir build/asan -j 2 --output-on-failure --timeout 600; } >build/asan/check.log 2>&1; then
  echo "Sanitizer tree: $(grep -m1 'tests passed' build/asan/check.log)"
else
  cat build/asan/check.log
  status=1
fi
# The native tree once more as Release, built whole, its unit tests run: with the native tree's
# RelWithDebInfo and the sanitizer tree's Debug every build type builds in every run (the
# optimiser of each finds warnings of its own). The programs' own tests ran above.
mkdir -p build/release
if { cmake -S . -B build/release -DCMAKE_MESSAGE_LOG_LEVEL=WARNING -DCMAKE_BUILD_TYPE=Release &&
     cmake --build build/release -j 2 &&
     ctest --test-dir build/release -j 2 --output-on-failure --timeout 600 -R '_tests$' \
       -E '^layers_check_tests$'; } >build/release/check.log 2>&1; then
  echo "Release tree: $(grep -m1 'tests passed' build/release/check.log)"
else
  cat build/release/check.log
  status=1
fi
mkdir -p build/fuzz
if FUZZ_DIR=build/fuzz bash tools/fuzz.sh 3 >build/fuzz/smoke.log 2>&1; then
  echo "Fuzz smoke test: $(grep -c 'no findings' build/fuzz/smoke.log) targets, no findings"
else
  cat build/fuzz/smoke.log
  status=1
fi

ensure_display private
export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-run "$WINEPREFIX" cmd /c exit >/dev/null 2>&1
"$WINESERVER" -p
# No window manager runs on the test display: unmanaged windows spare Wine its wait for one
# whenever a window is hidden.
tools/wine-run "$WINEPREFIX" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# Two at a time: the tests that share the stand-in map or the display hold RESOURCE_LOCKs.
# A test that failed only by Wine's own fault (its client losing the wineserver, see
# tools/wine-faults.py) runs once more; any other failure stands.
results=$PWD/build/windows/Testing/results.xml
if ! ctest --test-dir build/windows -j 2 --output-on-failure --timeout 900 --output-junit "$results"; then
  if failed=$(python3 tools/wine-faults.py "$results"); then
    echo "Failed by Wine's own fault, run once more: $failed"
    ctest --test-dir build/windows --rerun-failed --output-on-failure --timeout 900 || status=1
  else
    status=1
  fi
fi
"$WINESERVER" -k >/dev/null 2>&1
stop_display
exit $status
