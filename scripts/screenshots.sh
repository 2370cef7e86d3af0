#!/usr/bin/env bash
# Draws every view, page and dialog of the window against the simulated
# mouse, in each shipped language, under Xvfb (or the current display with
# --here), into build/screenshots/. Look at them after every window change.
#   scripts/screenshots.sh [--here] [build folder, default build/asan]
set -euo pipefail
cd "$(dirname "$0")/.."
here=0
if [ "${1:-}" = "--here" ]; then here=1; shift; fi
build=${1:-build/asan}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --build "$build" --target ui_screenshots >/dev/null
out="$PWD/build/screenshots"
mkdir -p "$out"
export MOUSEDECK_SCREENSHOTS="$out"
export ASAN_OPTIONS=detect_leaks=0
run=("$build/bin/ui_screenshots")
if [ $here = 0 ]; then
  command -v xvfb-run >/dev/null || { echo "screenshots.sh: needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
  run=(xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" "${run[@]}")
fi
unset QT_QPA_PLATFORM
"${run[@]}"
echo "Pictures in $out:"
ls "$out"
