#!/usr/bin/env bash
# Screenshots of Tolvane on a virtual X screen (1280 x 1024, or the size
# TOLVANE_SHOTS_SCREEN gives, such as 640x480), one per card type
# code, each started with that code stored as the current card type. The
# settings and the virtual reader's bench live in a temporary folder, so
# nothing of the user's is read or changed.
#   [TOLVANE_SHOTS_LANGUAGE=en] tools/screenshots.sh [build folder] [output folder] [codes...]
# Default codes: every card type code (0 to 25) and 255. TOLVANE_SHOTS_LANGUAGE
# "en" (or 1) starts the program in English; the pictures' names end in -en.
# Another screen size than 1280x1024 adds it to the names (-640x480).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-screenshots}
shift $(( $# < 2 ? $# : 2 ))
codes=("$@")
[ ${#codes[@]} -gt 0 ] || codes=($(seq 0 25) 255)

# Under a display of our own: run the shots.
if [ -z "${TOLVANE_SHOTS_INNER:-}" ]; then
  cmake --build "$build" --target Tolvane Vorlix >/dev/null
  mkdir -p "$out"
  export TOLVANE_SHOTS_INNER=1
  exec xvfb-run -a -s "-screen 0 ${TOLVANE_SHOTS_SCREEN:-1280x1024}x24" "$0" "$build" "$out" "${codes[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TOLVANE_CONFIG_DIR="$work/config"
export VORLIX_BENCH="$work/bench.json"
export TOLVANE_AUTO_ANSWER=1
mkdir -p "$TOLVANE_CONFIG_DIR"

case "${TOLVANE_SHOTS_LANGUAGE:-zh}" in
  en|1) language=1; suffix=-en ;;
  *) language=0; suffix= ;;
esac
screen=${TOLVANE_SHOTS_SCREEN:-1280x1024}
[ "$screen" = 1280x1024 ] || suffix="$suffix-$screen"

store_card() {
  printf '; Tolvane registry: HKEY_LOCAL_MACHINE\n\n[Software\\Brennac\\IORFCard]\n"CurCard"=dword:%08x\n"ComPort"=dword:00000000\n"BaudRate"=dword:00000001\n"CurBitmap"=dword:%08x\n"Language"=dword:%08x\n' \
    "$1" "$2" "$language" >"$TOLVANE_CONFIG_DIR/registry.ini"
}

# Waits until a window whose title starts with "Tolvane  -" is mapped.
wait_for_window() {
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Tolvane  -' && return 0
    sleep 0.1
  done
  return 1
}

for code in "${codes[@]}"; do
  store_card "$code" $(( code % 32 ))
  "$build/bin/Tolvane" 2>"$work/stderr-$code.txt" &
  pid=$!
  if wait_for_window; then
    sleep 1 # let the panel and the log pane paint
    import -window root "$out/tolvane-$code$suffix.png"
    echo "$out/tolvane-$code$suffix.png"
  else
    echo "code $code: no window" >&2
    cat "$work/stderr-$code.txt" >&2
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
