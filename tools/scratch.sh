# Sourced by the screenshot scripts, after tools/display.sh: $work, a scratch folder, and $pids,
# the programs the script starts in the background (it adds each one). On exit those programs are
# stopped, then whatever the script's `stop_more` stops (when it defines one), then the display,
# and the folder is removed.
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if declare -F stop_more >/dev/null; then stop_more || true; fi
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
