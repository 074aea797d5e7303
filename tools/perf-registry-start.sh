#!/usr/bin/env bash
# Start of Tolvane (offscreen, to its first painted window and out) with a
# settings file that holds many keys of other programs, against the plain
# start with a settings file of its own key only: median wall time and peak
# resident memory of N runs each, and the time of the first run, which adds
# Tolvane's key to the big file and so rewrites it.
#   tools/perf-registry-start.sh [build folder] [foreign keys] [runs]
# TOLVANE_EXE times another build of the program (for a before/after
# comparison, a copy kept in the build's bin folder), without building.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
keys=${2:-100000}
runs=${3:-5}

exe=${TOLVANE_EXE:-}
if [ -z "$exe" ]; then
  cmake --build "$build" --target Tolvane Vorlix >/dev/null
  exe=$build/bin/Tolvane
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen VORLIX_BENCH="$work/bench.json"
export TOLVANE_EXIT_AFTER_SHOW=1 TOLVANE_AUTO_ANSWER=1
mkdir -p "$work/plain" "$work/big"

# Keys of other programs, two values each, as a registry export has them.
awk -v n="$keys" 'BEGIN {
  print "; Tolvane registry: HKEY_LOCAL_MACHINE"
  for (i = 0; i < n; i++) {
    printf "\n[Software\\Vendor%d\\Product%d\\Settings]\n", i % 97, i
    printf "\"Counter\"=dword:%08x\n\"Path\"=\"C:\\\\Program Files\\\\Product%d\"\n", i, i
  }
}' >"$work/big/registry.ini"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Milliseconds of one start with the given config folder; the peak resident
# memory (KiB) of the run is left in $work/rss.
run_once() {
  local start end
  start=$(date +%s%N)
  TOLVANE_CONFIG_DIR=$1 /usr/bin/time -f %M -o "$work/rss" "$exe" 2>"$work/err" >/dev/null ||
    { cat "$work/err" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
# Median wall time of N starts, and after it the median peak RSS in MiB.
median_runs() {
  local ms=() rss=()
  for _ in $(seq "$runs"); do
    ms+=("$(run_once "$1")")
    rss+=("$(cat "$work/rss")")
  done
  echo "$(printf '%s\n' "${ms[@]}" | median) $(( $(printf '%s\n' "${rss[@]}" | median) / 1024 ))"
}


size=$(du -k "$work/big/registry.ini" | cut -f1)
first_plain=$(run_once "$work/plain")
first_big=$(run_once "$work/big")
read -r plain plain_rss < <(median_runs "$work/plain")
read -r big big_rss < <(median_runs "$work/big")
read_ms=$( { start=$(date +%s%N); cat "$work/big/registry.ini" >/dev/null; end=$(date +%s%N); echo $(( (end - start) / 1000000 )); } )

echo "== offscreen, $runs runs each, $keys foreign keys ($size KiB)"
printf '%-26s first run %6d ms, then median %6d ms, peak RSS %4d MiB\n' \
  "plain settings file" "$first_plain" "$plain" "$plain_rss" \
  "with $keys foreign keys" "$first_big" "$big" "$big_rss"
echo "difference $(( big - plain )) ms (reading the file alone: $read_ms ms)"
