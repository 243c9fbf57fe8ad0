#!/usr/bin/env bash
# Runs tests of a CTest build folder one at a time, taking from a shared
# queue (a file of CTest test numbers, the next to take in QUEUE.next) the
# next number no worker has taken: a worker started later shares the rest.
# Prints CTest's line for each test and the output of each that fails; the
# status is 1 when any failed.
# Usage: ctest_worker.sh BUILD_DIR QUEUE
set -uo pipefail
BUILD_DIR=$1
QUEUE=$2
LOCK=$QUEUE.lock

take() {
  local i
  {
    flock 9
    i=$(cat "$QUEUE.next")
    echo $((i + 1)) >"$QUEUE.next"
  } 9>>"$LOCK"
  sed -n "${i}p" "$QUEUE"
}

status=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
while number=$(take) && [ -n "$number" ]; do
  if ctest --test-dir "$BUILD_DIR" --output-on-failure -I "$number,$number" >"$out" 2>&1; then
    grep -E '^ *[0-9]+/[0-9]+ Test +#' "$out"
  else
    status=1
    cat "$out"
  fi
done
exit $status
