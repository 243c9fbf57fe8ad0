# Helpers for the scripts that drive the built game on an X display.
# Sourced; expects SCRATCH (a temporary directory) and RUN_DIR to be set.

failures=0
EVIDENCE=
# Each failure keeps the screen, the game's stderr and its trace as they are
# now, outside $SCRATCH, which goes when the script ends.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  [ -n "$EVIDENCE" ] || EVIDENCE=$(mktemp -d "${TMPDIR:-/tmp}/e2e-failed-XXXXXX")
  shot "$EVIDENCE/$failures-screen.ppm"
  cp "$SCRATCH/stderr" "$EVIDENCE/$failures-stderr.txt" 2>/dev/null
  cp "${TRACE:-/nonexistent}" "$EVIDENCE/$failures-trace.txt" 2>/dev/null
  return 0
}

report() {
  [ -z "$EVIDENCE" ] || echo "screenshots, the game's stderr and its trace of each failure are in $EVIDENCE"
  echo "$((failures == 0 ? 1 : 0)) passed, $((failures > 0 ? 1 : 0)) failed"
  exit $((failures > 0))
}

# A fresh install in $SCRATCH/run: the game and its media, no progress files.
fresh_copy() {
  rm -rf "$SCRATCH/run"
  cp -r "$RUN_DIR" "$SCRATCH/run"
  rm -f "$SCRATCH/run/media/dataB.txt" "$SCRATCH/run/media/dataC.txt" "$SCRATCH/run/media/dataXX.txt" \
    "$SCRATCH/run/media/steps.txt"
}

# Starts the game from / in the background (GAME_HOME: the HOME it sees, for
# its sound set-up); sets GAME_PID, the game's own
# process id (so that a signal reaches the game itself). The caller bounds
# its life: quit_game or kill_game. The game's events go to $TRACE, afresh.
# The game reads Polish (GAME_LANG); wait_window puts away a fresh data
# folder's how-to-play card. KILL_AT, "<event>[:N]", has the game kill
# itself right after the Nth trace line of that event.
start_game() {
  TRACE=$SCRATCH/trace
  : >"$TRACE"
  (cd / && unset LC_ALL LC_MESSAGES && HOME=${GAME_HOME:-$HOME} LANG=${GAME_LANG:-pl_PL.UTF-8} MUGCELLAR_TRACE=$TRACE \
     MUGCELLAR_KILL_AT=${KILL_AT:-} exec "$SCRATCH/run/mugcellar" 2>>"$SCRATCH/stderr") &
  GAME_PID=$!
}

# When the game opens under the card (it comes before play): a click on the
# picture's corner, where play has no control, until the card has gone.
put_card_away() {
  local first
  first=$(wait_trace "enter (card|level)" 0 400) || return 0
  case $first in *"enter card"*) click_at 1000 740 ;; esac
}

# --- the game's trace: "<frame> <clock> <event...>" lines ---

# Lines in the trace so far: pass it to wait_trace as where to look from.
trace_mark() { wc -l <"$TRACE"; }

# Frames the game has shown, as far as its trace tells (a pulse every 50).
trace_frame() { tail -n 1 "$TRACE" | cut -d' ' -f1; }

# Waits until a trace line after line $2 (a trace_mark) has an event that
# starts with the extended regex $1; prints it. Gives up once the game has
# shown ${3:-400} more frames, shows none for 60 s (a slow game is waited
# for as long as it moves), has ended, or after 300 s. Behind the wall, the
# game computes frames in bursts and shows few of them: the frames bound
# holds only once the wall time would have shown them too (60 a second).
wait_trace() {
  local pattern=$1 mark=$2 frames=${3:-400} line first last now started=$SECONDS progressed=$SECONDS
  first=$(trace_frame); first=${first:-0}; last=$first
  while :; do
    line=$(tail -n +"$((mark + 1))" "$TRACE" | grep -m1 -E "^[0-9]+ [0-9.]+ ($pattern)")
    [ -n "$line" ] && { echo "$line"; return 0; }
    now=$(trace_frame); now=${now:-0}
    [ "$now" != "$last" ] && { last=$now; progressed=$SECONDS; }
    # The event may have come with the frames read since the look above.
    if { [ $((last - first)) -gt "$frames" ] && [ $((SECONDS - started)) -gt $((frames / 60)) ]; } ||
       [ $((SECONDS - progressed)) -gt 60 ] || [ $((SECONDS - started)) -gt 300 ] || ! kill -0 "$GAME_PID" 2>/dev/null; then
      tail -n +"$((mark + 1))" "$TRACE" | grep -m1 -E "^[0-9]+ [0-9.]+ ($pattern)"
      return
    fi
    sleep 0.05
  done
}

# Holds key $1 until the trace shows an event matching $2 (see wait_trace):
# the game polls the keyboard once a frame, so however slow its frames come
# the press is seen. Fails when the event does not come.
hold_until() {
  local mark status
  mark=$(trace_mark)
  xdotool keydown "$1"
  wait_trace "$2" "$mark" "${3:-400}" >/dev/null
  status=$?
  xdotool keyup "$1"
  return $status
}

# Waits until the game has shown frame $1, or rests (no trace line for 3 s:
# a game at rest shows frames only on input or a timed rule); bounded as
# wait_trace.
wait_frame() {
  local target=$1 lines now quiet_since=$SECONDS
  lines=$(trace_mark)
  while [ "$(trace_frame)" -lt "$target" ]; do
    now=$(trace_mark)
    [ "$now" != "$lines" ] && { lines=$now; quiet_since=$SECONDS; }
    [ $((SECONDS - quiet_since)) -ge 3 ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.05
  done
}

kill_game() {
  kill -KILL "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
}

# Waits for the game's window; sets WIN (empty when none came). A fresh data
# folder's how-to-play card is put away (KEEP_CARD=1 leaves it).
wait_window() {
  WIN=$(timeout 40 xdotool search --sync --name "Mug Cellar" 2>/dev/null | head -1)
  [ -n "$WIN" ] && xdotool windowfocus --sync "$WIN" 2>/dev/null
  [ -n "$WIN" ] || return 1
  [ -n "${KEEP_CARD:-}" ] || put_card_away
}

# A screenshot of the display's middle half, where every screen differs
# from the level (a small uncompressed picture: cheap on a loaded machine).
shot() { import -window root -crop 512x384+256+192 +repage -depth 8 "$1" 2>/dev/null; }

# Waits are bounded in seconds, not in tries: on a loaded machine a
# screenshot alone may take seconds.

# Waits until the game has loaded a level and shown it (many colours); the
# start-up shows no frames and may take long on a loaded machine: 90 s. Leaves
# the picture in $SCRATCH/ref.ppm.
wait_picture() {
  local colours=0 deadline=$((SECONDS + 90))
  until grep -q -E '^[0-9]+ [0-9.]+ load ' "$TRACE" && grep -q -E '^[0-9]+ [0-9.]+ shown' "$TRACE"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  local mark
  for _ in 1 2 3 4 5; do
    shot "$SCRATCH/ref.ppm"
    colours=$(convert "$SCRATCH/ref.ppm" -format %k info: 2>/dev/null || echo 0)
    [ "${colours:-0}" -gt 4 ] && return 0
    mark=$(trace_mark)
    wait_trace "shown" "$mark" 120 >/dev/null || return 1
  done
  return 1
}

# Keys must be held for a while: the game polls the keyboard state. Where
# the game answers with an event, hold_until is sure to be seen.
press() {
  xdotool keydown "$1"; sleep 0.3; xdotool keyup "$1"
}

# The button held until a screen opens or closes (at most 300 frames): the
# game tests the pointer and the button of the poll before the last.
click_at() {
  local mark status
  xdotool mousemove --window "$WIN" "$1" "$2"
  mark=$(trace_mark)
  xdotool mousedown 1
  wait_trace "enter|leave" "$mark" 300 >/dev/null
  status=$?
  xdotool mouseup 1
  return $status
}

# Pixels in which two screenshots differ.
differing() {
  local n
  n=$(compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 | cut -d' ' -f1)
  echo "${n%%.*}"
}

# Waits (at most 10 s) until a screenshot differs from the one before
# ($SCRATCH/ref.ppm) in under 2 % of the pixels; the last becomes the reference.
settle() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.3
    shot "$SCRATCH/now.ppm"
    local n
    n=$(differing "$SCRATCH/ref.ppm" "$SCRATCH/now.ppm")
    mv "$SCRATCH/now.ppm" "$SCRATCH/ref.ppm"
    [ "$n" -lt 4000 ] 2>/dev/null && return 0
  done
}

# Frames after a screen's enter event until its opening fades are over: the
# menu and the reset dialog fade in over the level, help then fades in on
# its own, the grid is drawn at once. Frames are counted from the event, not
# from now: a level at rest shows a frame only now and then.
opening_frames() {
  case $1 in
    help) echo 66 ;;
    menu | reset-dialog) echo 33 ;;
    about) echo 30 ;;
    *) echo 1 ;;
  esac
}

# Holds a key until a screen opens or closes, then waits until the new
# picture is on the screen and at rest: it becomes the reference. A screen
# left uncovers the one below, which may open anew. With REFERENCE_SHOTS=0
# it waits only for the frames, for a caller that judges no picture: the
# shots that tell a picture at rest take seconds on a loaded machine.
press_until_change() {
  local mark line frame event
  mark=$(trace_mark)
  xdotool keydown "$1"
  line=$(wait_trace "enter|leave" "$mark")
  local status=$?
  xdotool keyup "$1"
  [ $status -eq 0 ] && [ -n "$line" ] || return 1
  read -r frame _ event <<<"$line"
  # The display may lag the frame that drew it by one.
  wait_frame $((frame + 2)) || return 1
  line=$(tail -n +"$((mark + 1))" "$TRACE" | grep -E '^[0-9]+ [0-9.]+ enter ' | tail -1)
  [ -n "$line" ] && { read -r frame _ event <<<"$line"; wait_frame $((frame + $(opening_frames "${event#enter }") + 2)) || return 1; }
  [ "${REFERENCE_SHOTS:-1}" = 1 ] || return 0
  shot "$SCRATCH/ref.ppm"
  settle || true  # a screen that keeps moving is still open
}

# Waits for the level grid: its trace event, then its green outline. The
# picture of the grid becomes the reference.
wait_grid() {
  wait_trace "enter grid" 0 400 >/dev/null || return 1
  for _ in 1 2 3 4 5; do
    case $(import -window root -crop 1x1+47+300 -depth 8 txt:- 2>/dev/null) in
      *"(0,122,0)"*) shot "$SCRATCH/ref.ppm"; return 0 ;;
    esac
    local mark
    mark=$(trace_mark)
    wait_trace "shown" "$mark" 120 >/dev/null || return 1
  done
  return 1
}

# Holds Escape until the game says it quits (it leaves any screen first),
# then waits for its end (bounded); sets GAME_STATUS.
quit_game() {
  hold_until Escape "quit" 800
  for _ in $(seq 240); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    kill_game
    GAME_STATUS=124
  else
    wait "$GAME_PID"
    GAME_STATUS=$?
  fi
}

# Waits until the started game shows its level, then quits it: status 0.
# $1 names the case in a failure.
show_and_quit() {
  if wait_window && wait_picture; then
    quit_game
    [ "$GAME_STATUS" -eq 0 ] || fail "$1: exit status $GAME_STATUS ($(cat "$SCRATCH/stderr"))"
  else
    fail "$1: no level shown ($(cat "$SCRATCH/stderr"))"
    kill_game
  fi
}

# The saved files are whole: data.txt 550 lines each ending in CR LF,
# dataB.txt and dataC.txt 51 integers each followed by one space, and no
# temporary or plain level file left behind. $1: label; $2: "running" when
# the game may still hold its plain level file.
check_files() {
  local label=$1 media=$SCRATCH/run/media
  local lines crlf f
  # A game that left a FIFO or a link to a device in place must fail the
  # check, not hang the harness reading it.
  for f in data.txt dataB.txt dataC.txt; do
    [ ! -e "$media/$f" ] || [ -f "$media/$f" ] || { fail "$label: $f is not a regular file"; return; }
  done
  lines=$(tr -cd '\n' <"$media/data.txt" | wc -c)
  crlf=$(LC_ALL=C grep -ac $'\r$' "$media/data.txt")
  [ "$lines" -eq 550 ] && [ "$crlf" -eq 550 ] && [ "$(tail -c 2 "$media/data.txt" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "$label: data.txt has $lines lines, $crlf with CR LF"
  for f in dataB.txt dataC.txt; do
    [ ! -e "$media/$f" ] || grep -Eq '^(-?[0-9]+ ){51}$' "$media/$f" ||
      fail "$label: $f is not 51 integers: $(head -c 300 "$media/$f")"
  done
  [ "${2:-}" = running ] || [ ! -e "$media/dataXX.txt" ] || fail "$label: dataXX.txt left behind"
}

# Line 1 of data.txt decoded: the saved unlocked level.
saved_level() {
  [ -f "$SCRATCH/run/media/data.txt" ] || { echo "none (not a regular file)"; return; }
  head -1 "$SCRATCH/run/media/data.txt" | tr -d '\r' | tr '+;<=>?@ABCD' ' 0123456789' | tr -d ' '
}

# Writes an unlocked level into line 1 of data.txt, encoded as the game stores it.
store_level() {
  local media=$SCRATCH/run/media
  { printf ' %s\r\n' "$1" | tr ' 0123456789' '+;<=>?@ABCD'; tail -n +2 "$media/data.txt"; } >"$media/data.new"
  mv "$media/data.new" "$media/data.txt"
}
