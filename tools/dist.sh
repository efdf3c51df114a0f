#!/usr/bin/env bash
# `make dist`: the two release zips in dist/, then the 64-bit one tried as a new user would.
set -euo pipefail
cd "$(dirname "$0")/.."
win64=$(bash tools/dist-zip.sh build/windows win64 dist)
win32=$(bash tools/dist-zip.sh build/windows32 win32 dist)
bash tests/release/check-windows32.sh build/windows32/bin
bash tests/release/try-zip.sh "$win64" build/dist-tryout
echo "Written: ${win64#"$PWD/"} ${win32#"$PWD/"}"
