#!/usr/bin/env bash
# Screenshots of the port settings panel and the raw transceive test panel on
# a virtual X screen with the CJK font installed, fields filled as after a
# session with the reader.
#   [TOLVANE_SHOTS_LANGUAGE=en] tools/screenshots-settings.sh [build folder] [output folder]
# TOLVANE_SHOTS_LANGUAGE "en" (or 1) shows the English interface; the
# pictures' names then end in -en.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake --build "$build" --target settings_panel_shots >/dev/null
case "${TOLVANE_SHOTS_LANGUAGE:-zh}" in
  en|1) language=en; suffix=-en ;;
  *) language=zh; suffix= ;;
esac
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/settings_panel_shots" "$out" "$language"
ls "$out/settings-panel$suffix.png" "$out/settings-port-list$suffix.png" "$out/settings-panel-no-service$suffix.png" "$out/test-panel$suffix.png"
