#!/usr/bin/env bash
# Screenshots of m1sample as an operator sees it, on a virtual X screen with
# the CJK font installed: the form as it opens.
#   tools/screenshots-m1sample.sh [build folder] [output folder]
# The program runs on a temporary bench, so no real bench file is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
bench_dir=$(mktemp -d)
trap 'rm -rf "$bench_dir"' EXIT

VORLIX_BENCH="$bench_dir/bench.json" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1/bin/m1sample" &
  pid=$!
  sleep 3
  import -window root "$2/m1sample.png"
  kill "$pid"
' _ "$build" "$out"
echo "$out/m1sample.png"
