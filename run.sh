#!/usr/bin/env bash
# Installs what is missing, builds Mousedeck and runs it on the simulated
# mouse. With a display ($DISPLAY or $WAYLAND_DISPLAY) that is the window;
# without one, a tour of mousedeckctl: list the devices, show the settings,
# change a few, press the mouse's DPI button, show them again.
#   ./run.sh              the window, or the guided tour without a display
#   ./run.sh <command>    one mousedeckctl command on the demo's mouse,
#                         e.g. ./run.sh show or ./run.sh --json devices
set -euo pipefail
cd "$(dirname "$0")"
ctl=build/release/bin/mousedeckctl
window=build/release/bin/mousedeck

# The package and build checks take about a second; they are skipped while
# no file the program is built from changed since the last build. The stamp
# is taken before the build starts, so an edit made during it still counts.
stamp=build/release/run-sh.stamp
built_from=(CMakeLists.txt cmake src sim apps data scripts run.sh)
if [ ! -x "$ctl" ] || [ ! -x "$window" ] || [ ! -e "$stamp" ] ||
   [ -n "$(find "${built_from[@]}" -newer "$stamp" -print -quit 2>/dev/null)" ]; then
  scripts/ensure-packages.sh
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S . -B build/release "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOUSEDECK_BUILD_TESTS=OFF -DMOUSEDECK_BUILD_BENCH=OFF >/dev/null
  touch "$stamp.new"
  cmake --build build/release -j "$(nproc)" --target mousedeckctl mousedeck >/dev/null
  mv "$stamp.new" "$stamp"
fi

# The demo keeps its settings, databases and simulated mouse to itself.
demo=$PWD/build/release/demo-home
export XDG_CONFIG_HOME=$demo/config XDG_DATA_HOME=$demo/data XDG_STATE_HOME=$demo/state
unset MOUSEDECK_SIM_STATE

if [ $# -gt 0 ]; then
  exec "$ctl" --simulate "$@"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Mousedeck's window on the simulated mouse; ./run.sh sim ... in another terminal plays the mouse"
  echo "(e.g. ./run.sh sim receiver unplug, ./run.sh sim press-dpi)."
  exec "$window" --simulate
fi
echo "No display here (\$DISPLAY and \$WAYLAND_DISPLAY are empty): the window needs one."
echo "To see it on a virtual display: xvfb-run ./run.sh, or scripts/screenshots.sh for pictures."
echo "Meanwhile, the same core from the command line:"

# Bold command lines only on a terminal: a log or a pipe gets plain text.
bold='' plain=''
if [ -t 1 ] && [ "${TERM:-dumb}" != dumb ]; then
  bold=$'\033[1m' plain=$'\033[0m'
fi
step() {
  printf '\n%s$ mousedeckctl --simulate %s%s\n' "$bold" "$*" "$plain"
  "$ctl" --simulate "$@" || true  # a refusal is part of the tour
}

rm -rf "$demo"
echo "Mousedeck: every change is stored in a profile first, then sent to the mouse."
echo "This tour runs against the simulated mouse (a new one each time)."
step devices
step show
step set dpi 2 1234
step set report-rate 500
step lighting effect breathing
step button set rear-side-button key ctrl+c
step button set left-button disable
step sim press-dpi
step show
printf '\nTry more: ./run.sh --help, ./run.sh monitor (then ./run.sh sim press-dpi in another terminal)\n'
