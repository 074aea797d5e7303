#!/usr/bin/env bash
# Cold start of Tolvane to its first painted main window, against a bare Qt
# main window with as many widgets, offscreen and under Xvfb: wall time from
# process start to exit (each quits right after its first paint) and peak
# resident memory, over N runs each.
#   tools/perf-coldstart.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}

if [ -z "${TOLVANE_BENCH_INNER:-}" ]; then
  cmake --build "$build" --target Tolvane Vorlix coldstart_bare >/dev/null
  export TOLVANE_BENCH_INNER=offscreen
  "$0" "$build" "$runs"
  export TOLVANE_BENCH_INNER=xcb
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=$TOLVANE_BENCH_INNER
export TOLVANE_CONFIG_DIR="$work/config" VORLIX_BENCH="$work/bench.json"
export TOLVANE_EXIT_AFTER_SHOW=1 TOLVANE_AUTO_ANSWER=1
mkdir -p "$TOLVANE_CONFIG_DIR"

# One run: "<milliseconds> <peak KiB>"; the program's standard error in $work/err.
run_once() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$@" 2>"$work/err" >/dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 )) $(cat "$work/rss")"
}

# "<median ms> <min ms> <max ms> <max peak KiB>" of $runs runs.
measure() {
  local results=()
  for _ in $(seq "$runs"); do results+=("$(run_once "$@")"); done
  printf '%s\n' "${results[@]}" | sort -n | awk -v n="$runs" '
    { ms[NR] = $1; if ($2 > rss) rss = $2 }
    END { printf "%d %d %d %d\n", ms[int((n + 1) / 2)], ms[1], ms[n], rss }'
}

"$build/bin/Tolvane" 2>"$work/first-err" || true # creates the bench file, warms the disk cache
widgets=$(grep -o 'widgets: [0-9]*' "$work/first-err" | tail -1 | cut -d' ' -f2)
[ -n "$widgets" ] || { cat "$work/first-err" >&2; exit 1; }
"$build/perf/coldstart_bare" "$widgets" 2>/dev/null || true

read -r t_med t_min t_max t_rss <<<"$(measure "$build/bin/Tolvane")"
read -r b_med b_min b_max b_rss <<<"$(measure "$build/perf/coldstart_bare" "$widgets")"
echo "== $QT_QPA_PLATFORM, $runs runs, $widgets widgets"
printf '%-8s median %5d ms (min %d, max %d), peak RSS %6.1f MiB\n' \
  Tolvane "$t_med" "$t_min" "$t_max" "$(echo "$t_rss / 1024" | bc -l)" \
  bare "$b_med" "$b_min" "$b_max" "$(echo "$b_rss / 1024" | bc -l)"
echo "ratio $(echo "scale=2; $t_med / $b_med" | bc -l) (target at most 1.5); Tolvane peak under 45 MiB: $([ "$t_rss" -lt $((45 * 1024)) ] && echo yes || echo no)"
