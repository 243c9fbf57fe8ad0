#!/usr/bin/env bash
# Builds the game and plays it for N minutes (default 30) by real input,
# round after round through every screen, a level to its door, a failed
# save, the demonstration, F11 both ways and resizes, on an X server of its
# own; prints the game's resident memory each minute and fails when it
# strays more than 10 MB after the first minute: ./scripts/memory_soak.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
MINUTES=${1:-30}
BUILD_DIR=${BUILD_DIR:-build}
CMAKE_ARGS="${CMAKE_ARGS:--DWERROR=ON}" BUILD_DIR=$BUILD_DIR ./scripts/build.sh >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
env -u DISPLAY ./scripts/with_display.sh /usr/bin/python3 tests/e2e/memory_soak.py \
  --run-dir "$BUILD_DIR/run" --pristine "$BUILD_DIR/pristine/data.txt" --levels levels \
  --shots "$BUILD_DIR/memory-soak" "$MINUTES"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
