# Sourced by the whole-program benchmarks under Wine: copies of the programs in a work folder of
# their own (so settings and logs land there), an X display, the stand-in map, and the processor
# time of Linux processes read from /proc. Everything started here ends with the script.
source "$(dirname "${BASH_SOURCE[0]}")/../tools/windows-tree.sh"
work=$(mktemp -d)
bench_pids=()
clock_ticks=$(getconf CLK_TCK)

bench_cleanup() {
  local pid
  for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${bench_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  stop_display
  rm -rf "$work"
}
trap bench_cleanup EXIT

# Copies the named programs of the Windows tree into the work folder; fails when one is missing.
bench_copy_programs() {
  local program
  for program in "$@"; do
    if [ ! -f "$build/bin/$program" ]; then
      echo "$build/bin/$program is missing: build the Windows tree first" >&2
      return 1
    fi
    cp "$build/bin/$program" "$work/"
  done
}

# The Windows name of a Linux path: drive Z: is /.
winpath() { local p=${1//\//\\}; echo "Z:$p"; }

# Starts a program of the work folder under Wine in the background; its Linux process id (the
# Windows program itself, since Wine's loader replaces the shell) is left in bench_pid.
bench_start() {
  (cd "$work" && exec "$root/tools/wine-run" "$prefix" "$@") &
  bench_pid=$!
  bench_pids+=("$bench_pid")
}

# Starts the stand-in map with its log and times files in the work folder and waits for its
# window (its own: Wine marks each window with the Linux process id).
bench_start_map() {
  bench_start StandinMap.exe --log "$(winpath "$work/map.log")" --times "$(winpath "$work/times.txt")"
  map_pid=$bench_pid
  xdotool search --sync --pid "$map_pid" --name "Trailcast stand-in moving map" >/dev/null
}

# Processor time (user + system) of a process in clock ticks; "-" when it has ended.
cpu_ticks() {
  local line rest
  if ! read -r line 2>/dev/null <"/proc/$1/stat"; then
    echo -
    return 0
  fi
  # The command name in brackets may hold blanks: the fields after it are counted.
  rest=${line##*) }
  # shellcheck disable=SC2086
  set -- $rest
  echo $((${12} + ${13}))
}

# The wineserver that serves our prefix, found by the prefix in its environment; empty when
# none runs.
prefix_wineserver() {
  local dir wanted
  wanted=$(realpath "$prefix")
  for dir in /proc/[0-9]*; do
    case "$(cat "$dir/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
    local theirs
    theirs=$(tr '\0' '\n' <"$dir/environ" 2>/dev/null | sed -n 's/^WINEPREFIX=//p')
    if [ -n "$theirs" ] && [ "$(realpath "$theirs" 2>/dev/null)" = "$wanted" ]; then
      echo "${dir#/proc/}"
      return 0
    fi
  done
}

# Writes "<seconds> <ticks of each pid>" to a file every half second, for as long as the first
# pid lives, or at most SECONDS when that is above 0: sample_cpu FILE SECONDS PID...
sample_cpu() {
  local file=$1 seconds=$2
  shift 2
  local pid line end=$((SECONDS + seconds))
  while [ -e "/proc/$1" ] && { [ "$seconds" -le 0 ] || [ "$SECONDS" -lt "$end" ]; }; do
    line=$EPOCHREALTIME
    for pid in "$@"; do line+=" $(cpu_ticks "$pid")"; done
    echo "$line" >>"$file"
    sleep 0.5
  done
}

machine_load() { cut -d' ' -f1-3 /proc/loadavg; }
