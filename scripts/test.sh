#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once on the normal
# build, once more on an AddressSanitizer + UndefinedBehaviorSanitizer build
# (less e2e), then a minute of each fuzz target over the file readers.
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
# A test that hangs, and an e2e scenario that fails, is run once more and
# fails the run only if it does so again: real X servers and real keys on a
# loaded machine are not always on time. What the first run said is written
# here (a hung unit test writes its threads' stacks) and shown at the end.
rm -rf "$BUILD_DIR/rerun" && mkdir -p "$BUILD_DIR/rerun"
MUGCELLAR_RERUN_DIR=$(cd "$BUILD_DIR/rerun" && pwd)
export MUGCELLAR_RERUN_DIR
RETRY_HANG=(--repeat after-timeout:2)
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
      ./scripts/with_display.sh ctest --test-dir "$ASAN_DIR" --output-on-failure "${RETRY_HANG[@]}" -j "$jobs" -E e2e "$@"
  fi
}
BESIDE_LOG=$BUILD_DIR/beside-e2e.log
beside_e2e "$@" >"$BESIDE_LOG" 2>&1 &
beside=$!
normal=0
./scripts/with_display.sh ctest --test-dir "$BUILD_DIR" --output-on-failure "${RETRY_HANG[@]}" -j 2 "$@" || normal=$?
touch "$NORMAL_DONE"
beside_status=0
wait "$beside" || beside_status=$?
echo "--- the sanitizer and fuzz builds and the sanitizer build's tests:"
cat "$BESIDE_LOG"
for report in "$MUGCELLAR_RERUN_DIR"/*; do
  [ -e "$report" ] || continue
  echo "--- run again after it hung or failed once: $report"
  cat "$report"
done
[ "$normal" = 0 ] && [ "$beside_status" = 0 ] || exit 1

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  MEDIA_DIR="$BUILD_DIR/run/media" PRISTINE_LEVELS="$BUILD_DIR/pristine/data.txt" ./scripts/fuzz.sh
fi
