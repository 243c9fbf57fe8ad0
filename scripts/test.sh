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
# slow a test, then runs the sanitizer build's tests.
NORMAL_DONE=$BUILD_DIR/normal-tests-done
rm -f "$NORMAL_DONE"
# No test is run twice: a test that fails or hangs under load is a fault to
# find. Each has a time limit near what it needs; a unit test nearing it
# prints its threads' stacks.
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
    # Only what its tests run: the tools for people (bench, shots) are built,
    # warnings and all, by the normal build.
    build_beside env BUILD_DIR="$ASAN_DIR" CMAKE_ARGS="-DSANITIZE=ON -DWERROR=ON" BUILD_TARGETS=unit_tests ./scripts/build.sh
  fi
  [ "${SKIP_FUZZ:-0}" = 1 ] || build_beside ./scripts/fuzz.sh build
  if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
    sanitizer_tests "$@"
  fi
}
# The sanitizer build's tests, the labelled long ones first, shared by two
# workers: one from the start, beside the games, as the normal unit tests
# ran beside them; the other once the normal tests are over, so that no
# core waits. (One CTest run keeps its -j for good.)
sanitizer_tests() {
  local queue=$ASAN_DIR/test-queue status=0
  ctest --test-dir "$ASAN_DIR" -N -L long -E e2e "$@" | sed -nE 's/^ *Test +#([0-9]+): .*/\1/p' >"$queue"
  ctest --test-dir "$ASAN_DIR" -N -E e2e "$@" | sed -nE 's/^ *Test +#([0-9]+): .*/\1/p' | grep -vxFf "$queue" >>"$queue" || true
  [ -s "$queue" ] || { echo "no sanitizer tests found"; return 1; }
  echo 1 >"$queue.next"
  echo "$(wc -l <"$queue") sanitizer tests"
  # The graphics libraries keep allocations for the process's life, so leak
  # reports would be theirs, not ours; memory errors and UB still stop a test.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ./scripts/with_display.sh ./scripts/ctest_worker.sh "$ASAN_DIR" "$queue" >"$queue.1.log" 2>&1 &
  local first=$!
  (while [ ! -e "$NORMAL_DONE" ]; do sleep 1; done
   exec ./scripts/with_display.sh ./scripts/ctest_worker.sh "$ASAN_DIR" "$queue") >"$queue.2.log" 2>&1 &
  local second=$!
  wait "$first" || status=1
  wait "$second" || status=1
  cat "$queue.1.log" "$queue.2.log"
  local passed
  passed=$(cat "$queue.1.log" "$queue.2.log" | grep -cE '^ *[0-9]+/[0-9]+ Test +#.* Passed ') || true
  echo "sanitizer tests: $passed of $(wc -l <"$queue") passed"
  return $status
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
