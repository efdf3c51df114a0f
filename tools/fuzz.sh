#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs them one after the other, each for
# the same time:  tools/fuzz.sh [seconds]   (default: $FUZZ_SECONDS, else 600).
# The tree is $FUZZ_DIR (default build/fuzz). Each target fuzzes its own corpus there, seeded
# from fuzz/corpus/<target>, so what a run finds serves the next; a finding is written to
# artifacts/ and fails the script. $FUZZ_TARGETS picks some of the targets.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-600}}
dir=${FUZZ_DIR:-build/fuzz}
read -r -a targets <<<"${FUZZ_TARGETS:-track_line_reader track_fields str_to_int point_time field_texts point_step nmea_log_source csv_source geojson_source gpx_source kml_source}"
# Longest input per target: room for what it reads, no more, so mutations stay where they tell.
declare -A maxLen=([track_line_reader]=4096 [track_fields]=512 [str_to_int]=64 [point_time]=256
                   [field_texts]=16 [point_step]=2048 [nmea_log_source]=4096 [csv_source]=2048
                   [geojson_source]=4096 [gpx_source]=8192 [kml_source]=8192)

mkdir -p "$dir/logs" "$dir/artifacts"
if ! { CC=clang CXX=clang++ cmake -S fuzz -B "$dir" -DCMAKE_MESSAGE_LOG_LEVEL=WARNING &&
       cmake --build "$dir" -j "${JOBS:-2}"; } >"$dir/logs/build.log" 2>&1; then
  cat "$dir/logs/build.log"
  exit 1
fi

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for target in "${targets[@]}"; do
  log=$dir/logs/$target.log
  mkdir -p "$dir/corpus/$target"
  "$dir/fuzz_$target" -max_total_time="$seconds" -max_len="${maxLen[$target]}" -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
    "$dir/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1
  result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $result -eq 0 ]; then
    printf '%-18s %11s executions in %4s s, no findings\n' "$target" "${runs:-?}" "$seconds"
  else
    printf '%-18s FINDING (exit %d); log %s\n' "$target" "$result" "$log"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
