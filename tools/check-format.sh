#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it with the
# project's .clang-format; names the files. One clang-format run checks them all.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
present=()
for f in "${files[@]}"; do [ -f "$f" ] && present+=("$f"); done
[ ${#present[@]} -gt 0 ] || { echo "format: no C++ files"; exit 0; }
# Each difference is reported as "FILE:LINE:COLUMN: error: ..."; a file clang-format cannot read
# fails the run without such a line, so the exit status is checked too.
report=$(clang-format --dry-run --Werror "${present[@]}" 2>&1 >/dev/null); status=$?
mapfile -t bad < <(grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted (run clang-format -i on it): %s\n' "${bad[@]}"
  exit 1
fi
if [ $status -ne 0 ]; then
  printf '%s\n' "$report"
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"
