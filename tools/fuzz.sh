#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) in build-fuzz/
# and runs each for the given seconds (default 60), niced, one after the
# other, from the seed inputs in tests/fuzz/corpus/<target>/. Inputs found on
# the way go to build-fuzz/corpus/<target>/, crashes to
# build-fuzz/artifacts/<target>/. Exits non-zero when a target fails.
#   tools/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${FUZZ_BUILD:-build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -DTOLVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
fi
nice cmake --build "$build" -j"${JOBS:-2}" --target fuzz >/dev/null

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_bench_json fuzz_card_os fuzz_card_slots fuzz_desfire fuzz_command_history fuzz_hex fuzz_ini fuzz_registry
  fuzz_rf_transceive fuzz_served_card fuzz_card_image_raw fuzz_card_image_eml fuzz_card_image_mct fuzz_card_image_json fuzz_key_file)
export QT_QPA_PLATFORM=offscreen
failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" artifacts="$build/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  log="$build/$t.log"
  if nice -n 19 "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "$t: ${seconds}s, $runs executions, no fault"
  else
    echo "$t: FAILED (log $log, inputs in $artifacts)"
    grep -m5 -E 'ERROR|runtime error|SUMMARY' "$log" || tail -5 "$log"
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ]
