#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once on the normal
# build, once more on an AddressSanitizer + UndefinedBehaviorSanitizer build
# (less e2e), then 20 s of each fuzz target over the file readers.
# SKIP_SANITIZERS=1 and SKIP_FUZZ=1 skip the slower passes while developing.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
ASAN_DIR=${ASAN_BUILD_DIR:-build-asan}
BUILD_DIR=$BUILD_DIR CMAKE_ARGS="${CMAKE_ARGS:--DWERROR=ON}" ./scripts/build.sh

# The e2e tests run one game at a time and take far longer than the unit
# tests beside them: the other core would wait. It builds the sanitizer and
# fuzz configurations meanwhile, at the lowest priority so that they never
# slow a test, then runs the sanitizer build's tests: one at a time while
# games still run, as the normal unit tests ran beside them, else two.
NORMAL_DONE=$BUILD_DIR/normal-tests-done
rm -f "$NORMAL_DONE"
# No test is run twice: a test that fails or hangs under load is a fault to
# find. Each has a time limit near what it needs; a unit test about to reach
# it prints its threads' stacks.
# What is left of a build when the normal tests are over goes on at the
# normal priority: at the lowest, any busy process on the machine would
# starve it. The build is stopped, with all it started, and run again.
build_beside() {
  setsid nice -n 19 "$@" &
  local build=$!
  while kill -0 "$build" 2>/dev/null && [ ! -e "$NORMAL_DONE" ]; do sleep 1; done
  if kill -0 "$build" 2>/dev/null; then kill -TERM -- -"$build" 2>/dev/null || true; fi
  wait "$build" || true
  "$@"
}
beside_e2e() {
  if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
    build_beside env BUILD_DIR="$ASAN_DIR" CMAKE_ARGS="-DSANITIZE=ON -DWERROR=ON" ./scripts/build.sh
  fi
  [ "${SKIP_FUZZ:-0}" = 1 ] || build_beside ./scripts/fuzz.sh build
  if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
    local jobs=1
    [ -e "$NORMAL_DONE" ] && jobs=2
    # The graphics libraries keep allocations for the process's life, so leak
    # reports would be theirs, not ours; memory errors and UB still stop a test.
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ./scripts/with_display.sh ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$jobs" -E e2e "$@"
  fi
}
BESIDE_LOG=$BUILD_DIR/beside-e2e.log
beside_e2e "$@" >"$BESIDE_LOG" 2>&1 &
beside=$!
normal=0
./scripts/with_display.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -j 2 "$@" || normal=$?
touch "$NORMAL_DONE"
beside_status=0
wait "$beside" || beside_status=$?
echo "--- the sanitizer and fuzz builds and the sanitizer build's tests:"
cat "$BESIDE_LOG"
[ "$normal" = 0 ] && [ "$beside_status" = 0 ] || exit 1

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  MEDIA_DIR="$BUILD_DIR/run/media" PRISTINE_LEVELS="$BUILD_DIR/pristine/data.txt" ./scripts/fuzz.sh
fi
