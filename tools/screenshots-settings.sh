#!/usr/bin/env bash
# Screenshots of the port settings panel and the raw transceive test panel on
# a virtual X screen with the CJK font installed, fields filled as after a
# session with the reader.
#   tools/screenshots-settings.sh [build folder] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake --build "$build" --target settings_panel_shots >/dev/null
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/settings_panel_shots" "$out"
ls "$out"/settings-panel.png "$out"/test-panel.png
