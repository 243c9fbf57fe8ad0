#!/usr/bin/env bash
# Runs every e2e test N times in a row, optionally with K busy processes
# (`yes > /dev/null`) beside them, and prints per test how often it passed:
#   ./scripts/soak.sh N [K]
# ONLY=regex keeps the tests whose names (less e2e_) match it.
# QUITS=M instead starts the game and quits it with Escape M times (the
# quits scenario), N times over.
# Each round is one ctest run under /tmp/mugcellar-e2e.lock, so that games
# run by others on this machine never run beside ours. The logs of every
# round, and the screenshots, stderr and trace of failing ones, are kept in
# $BUILD_DIR/soak/. The kill test kills at random moments here rather than at
# the moments the trace names. Then, unless SKIP_FUZZ=1, each fuzz target
# runs FUZZ_SECONDS (default 300) on the corpus the test command keeps.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:?usage: soak.sh N [K busy processes]}
BUSY=${2:-0}
BUILD_DIR=${BUILD_DIR:-build}
OUT=$BUILD_DIR/soak
CMAKE_ARGS="${CMAKE_ARGS:--DWERROR=ON}" BUILD_DIR=$BUILD_DIR ./scripts/build.sh >/dev/null
rm -rf "$OUT"
mkdir -p "$OUT"

busy_pids=()
stop_busy() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_busy EXIT
for _ in $(seq "$BUSY"); do
  yes >/dev/null &
  busy_pids+=($!)
done

if [ -n "${QUITS:-}" ]; then
  status=0
  for round in $(seq "$ROUNDS"); do
    MUGCELLAR_QUIT_ROUNDS=$QUITS flock /tmp/mugcellar-e2e.lock env -u DISPLAY ./scripts/with_display.sh \
      /usr/bin/python3 tests/e2e/scenarios.py --run-dir "$BUILD_DIR/run" --pristine "$BUILD_DIR/pristine/data.txt" \
      --levels levels --level-tool "$BUILD_DIR/tools/levels/levels" --shots "$OUT/quits-shots" quits || status=1
    echo "round $round: load $(cut -d' ' -f1-3 /proc/loadavg)"
  done
  exit "$status"
fi

export KILL_RANDOM=1
declare -A passed failed
for round in $(seq "$ROUNDS"); do
  log=$OUT/round-$round.log
  rm -rf "$BUILD_DIR/e2e-shots"
  started=$SECONDS
  flock /tmp/mugcellar-e2e.lock ./scripts/with_display.sh \
    ctest --test-dir "$BUILD_DIR" -R "^e2e_(${ONLY:-.*})\$" --output-on-failure >"$log" 2>&1 || true
  # "  3/12 Test #214: e2e_first_start ......   Passed    8.90 sec"
  while read -r name result; do
    if [ "$result" = Passed ]; then
      passed[$name]=$((${passed[$name]:-0} + 1))
    else
      failed[$name]=$((${failed[$name]:-0} + 1))
    fi
  done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: (e2e_[a-z0-9_]+) \.*( |\*)*([A-Za-z]+).*/\1 \3/p' "$log")
  if grep -q "tests failed out of" "$log" && ! grep -q " 0 tests failed out of" "$log"; then
    [ -d "$BUILD_DIR/e2e-shots" ] && cp -r "$BUILD_DIR/e2e-shots" "$OUT/round-$round-shots"
  fi
  echo "round $round: $((SECONDS - started)) s, load $(cut -d' ' -f1-3 /proc/loadavg), $(grep -E 'tests passed' "$log" || echo 'no result')"
done

echo "$ROUNDS rounds, $BUSY busy processes beside:"
for name in $(printf '%s\n' "${!passed[@]}" "${!failed[@]}" | sort -u); do
  printf '%-32s %d passed, %d failed\n' "$name" "${passed[$name]:-0}" "${failed[$name]:-0}"
done

stop_busy
busy_pids=()
if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  FUZZ_SECONDS=${FUZZ_SECONDS:-300} MEDIA_DIR="$BUILD_DIR/run/media" PRISTINE_LEVELS="$BUILD_DIR/pristine/data.txt" \
    ./scripts/fuzz.sh
fi
