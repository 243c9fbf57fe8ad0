#!/usr/bin/env bash
# The X server going away under the game (a session that ends, a server that
# dies): the game must end within seconds and say why, not hang. The script
# runs an X server of its own, to kill it.
# Usage: x_server_gone.sh RUN_DIR
set -uo pipefail
RUN_DIR=$1
SCRATCH=$(mktemp -d)
XVFB_PID=
GAME_PID=
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null; rm -rf "$SCRATCH"' EXIT
source "$(dirname "$0")/lib.sh"
printf 'pcm.!default { type null }\n' >"$SCRATCH/.asoundrc"
GAME_HOME=$SCRATCH

# A fresh X server; sets XVFB_PID and DISPLAY.
start_x() {
  exec 5>"$SCRATCH/display"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  exec 5>&-
  for _ in $(seq 100); do [ -s "$SCRATCH/display" ] && break; sleep 0.05; done
  [ -s "$SCRATCH/display" ] || { fail "Xvfb did not start"; report; }
  export DISPLAY=:$(head -1 "$SCRATCH/display")
}

for moment in "at rest" "in a step"; do
  start_x
  fresh_copy
  : >"$SCRATCH/stderr"
  start_game
  KEEP_CARD=1 wait_window || { fail "$moment: no window came"; report; }
  wait_trace "enter (card|level)" 0 400 >/dev/null || { fail "$moment: the game did not start"; report; }
  [ "$moment" = "in a step" ] && put_card_away && hold_until Right "step start"
  kill -9 "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  for _ in $(seq 200); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    fail "$moment: the game still runs 10 s after the X server went"
  else
    wait "$GAME_PID"
    status=$?
    [ "$status" = 1 ] || fail "$moment: the game ended with status $status, not 1"
    grep -q "lost the connection to the X server" "$SCRATCH/stderr" ||
      fail "$moment: the game did not say why it ended: $(cat "$SCRATCH/stderr")"
  fi
  GAME_PID=
done
report
