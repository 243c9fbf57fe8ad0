#!/usr/bin/env bash
# The built game killed (SIGKILL) at the moments its trace names: at
# start-up, in play, in a level's end fade, right after each of the level
# end's two saves, once the next level is loaded, and in the quit before and
# after its save, in the fade out. After every kill the files must be whole
# and the next start must resume at the level saved last. Level 1 is
# replaced by one that ends in a single step, so level ends (and their
# saves) come at once. Then SIGTERM, SIGINT and SIGHUP: each must end the
# game as Escape does, saved, with status 0.
# With "full-disk" as a fourth argument, the data folder is instead a small
# tmpfs that fills up: every level ends in one step, and the game is killed
# right after each of a level end's saves with room for none of the files,
# some or all; it must never resume below the last level a save reported
# done (skipped, with a note, where mounting is not permitted).
# Usage: kills.sh RUN_DIR LEVEL_TOOL LEVEL_DIR [full-disk]
#   (needs DISPLAY, xdotool)
# KILL_RANDOM=1 kills at random moments instead, ROUNDS times (default 20,
# 50 with full-disk), as the soak script does.
set -uo pipefail
RUN_DIR=$1
LEVEL_TOOL=$2
LEVEL_DIR=$3
MODE=${4:-}
SCRATCH=$(mktemp -d)
trap 'umount "$SCRATCH/run/media" 2>/dev/null; rm -rf "$SCRATCH"' EXIT
source "$(dirname "$0")/lib.sh"
media=$SCRATCH/run/media

# Level 1 (every level with full-disk): the player beside an open exit door.
one_step_level() {
  printf 'title: One Step\nidea: The door is open.\nsolution: R\n'
  printf '  21  21  21  21  21  21  21  21  21  21  21  21  21\n'
  printf '  21  69   8   0   0   0   0   0   0   0   0   0  21\n'
  for _ in $(seq 7); do printf '  21   0   0   0   0   0   0   0   0   0   0   0  21\n'; done
  printf '  21  21  21  21  21  21  21  21  21  21  21  21  21\n'
}
mkdir "$SCRATCH/levels"
cp "$LEVEL_DIR"/*.txt "$SCRATCH/levels/"
if [ "$MODE" = full-disk ]; then
  for f in "$SCRATCH"/levels/*.txt; do one_step_level >"$f"; done
else
  one_step_level >"$SCRATCH/levels/01.txt"
fi
fresh_copy
"$LEVEL_TOOL" build "$SCRATCH/levels" "$media/data.txt" || { fail "cannot build the level file"; report; }
tail -n +2 "$media/data.txt" >"$SCRATCH/records.txt"

records_unchanged() { tail -n +2 "$media/data.txt" | cmp -s - "$SCRATCH/records.txt"; }

# Ends level 1 (one step right), leaves the result screen and goes on until
# the next level is loaded (or the game is gone). Keys are held until the
# trace shows the game saw them: on a busy machine a tap can come and go
# between two of its polls. Return is held from the step on: the result
# screen leaves on Return held, whenever it opens. The frame count runs
# fast at rest, so the bounds are generous: the result screen's count alone
# takes thousands.
finish_level() {
  hold_until Right "step start" 2000 || return
  hold_until Return "load " 20000
}

# Waits up to $1 seconds for the game to end; sets ENDED to its status, or
# kills it and returns 1.
await_end() {
  for _ in $(seq $(($1 * 4))); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    kill_game
    return 1
  fi
  wait "$GAME_PID"
  ENDED=$?
}

# The game must end at its own kill point (KILL_AT); $1 says where.
wait_own_kill() {
  await_end 60 || { fail "$1: the game never got there"; return; }
  [ "$ENDED" = 137 ] || fail "$1: the game ended with status $ENDED, not at its kill point"
}

# Kills the game $1 seconds after its next save of data.txt (a new file
# takes the old one's name) or after 12 s; notes a seen save in $SCRATCH/saw.
kill_after_save() {
  local before
  before=$(stat -c %i "$media/data.txt")
  for _ in $(seq 120); do
    [ "$(stat -c %i "$media/data.txt" 2>/dev/null)" != "$before" ] && { touch "$SCRATCH/saw"; break; }
    sleep 0.1
  done
  sleep "$1"
  kill -KILL "$GAME_PID" 2>/dev/null
}

# A start after the kills: it shows the level and quits with status 0.
last_start() {
  : >"$SCRATCH/stderr"
  start_game
  show_and_quit "last start"
}

# The unlocked level of the last "save done" in trace file $1 (0 when none).
last_save_done() {
  { grep -o 'save done unlocked [0-9]*' "$1" || echo 'x x x 0'; } | tail -1 | awk '{print $4}'
}
# The level a start resumed at, from its trace (empty when it got no further).
started_at() { grep -o 'start unlocked [0-9]*' "$SCRATCH/trace" | tail -1 | awk '{print $3}'; }

# The data folder on a tmpfs just large enough for the media and a little
# more; fill_disk leaves $1 bytes free.
mount_small_disk() {
  mv "$media" "$media.orig" && mkdir "$media" || return 1
  local kb=$(($(du -sk "$media.orig" | cut -f1) + 400))
  mount -t tmpfs -o size=${kb}k tmpfs "$media" 2>/dev/null || { rmdir "$media"; mv "$media.orig" "$media"; return 1; }
  cp -a "$media.orig"/. "$media"/
}
fill_disk() {
  rm -f "$media/filler"
  local avail
  avail=$(df -B1 --output=avail "$media" | tail -1)
  [ "$avail" -gt "$1" ] && fallocate -l $((avail - $1)) "$media/filler" 2>/dev/null
}

if [ "$MODE" = full-disk ]; then
  if ! mount_small_disk; then
    echo "skipped: full-disk kills (mounting a tmpfs is not permitted here)"
    echo "0 passed, 0 failed"
    exit 0
  fi
  done_level=1  # the highest level a save has reported done
  : >"$SCRATCH/all.trace"
  failed_saves=0
  # From no room for a single file to room for a whole save.
  free_choices=(0 4096 16384 32768 65536 131072 262144)
  # By default each room left meets a kill right after the level end's first
  # save (done or failed) and one right after its second.
  plans=()
  if [ "${KILL_RANDOM:-0}" = 1 ]; then
    for _ in $(seq "${ROUNDS:-50}"); do plans+=("${free_choices[RANDOM % ${#free_choices[@]}]}:random"); done
  else
    for free in "${free_choices[@]}"; do plans+=("$free:1" "$free:2"); done
  fi
  round=0
  for plan in "${plans[@]}"; do
    round=$((round + 1))
    # Start over well before the last level, so that level ends keep coming.
    if [ "$(saved_level)" -ge 45 ]; then
      fill_disk 10000000
      store_level 1
      done_level=1
      : >"$SCRATCH/all.trace"
    fi
    fill_disk "${plan%%:*}"
    : >"$SCRATCH/stderr"
    kill_at=
    [ "${plan#*:}" = random ] || kill_at="save:${plan#*:}"
    KILL_AT=$kill_at start_game
    if wait_window && wait_picture; then
      case ${plan#*:} in
        random)
          if [ $((round % 2)) -eq 0 ]; then
            # Right after a save (done or failed), or in the next one.
            (for _ in $(seq 200); do grep -q ' save ' "$TRACE" && break; sleep 0.1; done
             sleep "0.$((RANDOM % 5))$((RANDOM % 10))"; kill -KILL "$GAME_PID" 2>/dev/null) &
          else
            # Anywhere from the step to the next level's start.
            (sleep "$((RANDOM % 10 + 1)).$((RANDOM % 10))"; kill -KILL "$GAME_PID" 2>/dev/null) &
          fi
          KILLER=$! ;;
      esac
      finish_level
      if [ -n "$kill_at" ]; then wait_own_kill "round $round"; else wait "$KILLER" 2>/dev/null; fi
    fi
    kill_game
    cat "$SCRATCH/trace" >>"$SCRATCH/all.trace"
    started=$(started_at)
    [ "${started:-$done_level}" -ge "$done_level" ] || fail "round $round: resumed at level $started, below $done_level saved"
    now=$(last_save_done "$SCRATCH/all.trace")
    [ "$now" -gt "$done_level" ] && done_level=$now
    check_files "round $round" running
    records_unchanged || fail "round $round: level records changed"
    [ "$(saved_level)" -ge "$done_level" ] || fail "round $round: saved level $(saved_level), below $done_level saved"
    failed_saves=$((failed_saves + $(grep -c 'cannot save the progress' "$SCRATCH/stderr")))
  done
  echo "highest level saved: $done_level; failed saves told: $failed_saves"
  [ "$failed_saves" -gt 0 ] || fail "no save ever failed: the disk never filled"
  # A start with room: resumes at or above the last save done, and quits saved.
  fill_disk 10000000
  rm -f "$media/filler"
  last_start
  started=$(started_at)
  [ "${started:-0}" -ge "$done_level" ] || fail "last start: resumed at level $started, below $done_level saved"
  check_files "last start"
  [ "$(saved_level)" = "$started" ] || fail "last start: saved level $(saved_level), expected $started"
  ls "$media" | grep -q '\.tmp$' && fail "last start: temporary file left behind"
  report
fi

random_kills() {
  saved=1
  rounds=${ROUNDS:-20}
  saves_cut=0
  for round in $(seq "$rounds"); do
    kind=$((round % 4))
    # A level-end round starts at level 1, so that level ends keep coming.
    if [ $((kind % 2)) -eq 1 ] && [ "$saved" != 1 ]; then
      store_level 1
      saved=1
    fi
    : >"$SCRATCH/stderr"
    rm -f "$SCRATCH/saw"
    start_game
    fraction=$(printf '%02d' $((RANDOM % 100)))
    case $kind in
      0) # anywhere in start-up or play
        sleep "$((RANDOM % 3)).$fraction"
        what="during start-up or play" ;;
      1) # anywhere in a level's end: the fade, the result screen, the saves, the next level
        wait_window && wait_picture
        (sleep "$((RANDOM % 8 + 1)).$fraction"; kill -KILL "$GAME_PID" 2>/dev/null) &
        finish_level
        wait $! 2>/dev/null
        what="during a level end" ;;
      2) # during the quit: the save and the fade
        wait_window && wait_picture
        xdotool keydown Escape
        sleep "0.$((RANDOM % 6))$fraction"
        what="during the quit" ;;
      3) # right after a level end's first save, in or before the second
        wait_window && wait_picture
        kill_after_save "0.$((RANDOM % 4))$fraction" &
        finish_level
        wait $! 2>/dev/null
        [ -e "$SCRATCH/saw" ] && saves_cut=$((saves_cut + 1))
        what="after a level end's save" ;;
    esac
    kill_game
    xdotool keyup Escape 2>/dev/null
    check_files "round $round ($what)" running
    records_unchanged || fail "round $round ($what): level records changed"
    now=$(saved_level)
    case $saved:$now in
      1:1 | 2:2) ;;
      1:2) [ $((kind % 2)) -eq 1 ] || fail "round $round ($what): saved level went from 1 to 2 without a level end" ;;
      *) fail "round $round ($what): saved level $now, was $saved" ;;
    esac
    saved=$now
  done
  [ "$saves_cut" -gt 0 ] || fail "no kill came right after a save"
  echo "$saves_cut kills right after a save"
}

# The moments the trace names, each met once: what is done meanwhile, the
# kill point (the game's own KILL_AT: the Nth trace line of an event since
# the start), and the level that must be saved then.
named_kills() {
  local entry what action point expected
  for entry in "at start-up, reading the files|none|start unlocked:1|1" \
               "in play, the level just loaded|none|load:1|1" \
               "in the level end's fade|level_end|step end:1|1" \
               "right after the level end's first save|level_end|save done:1|1" \
               "right after the level end's second save|level_end|save done:2|2" \
               "once the next level is loaded|level_end|load:2|2" \
               "in the quit, before its save|quit|quit escape:1|1" \
               "in the quit's fade, right after its save|quit|save done:1|1"; do
    IFS='|' read -r what action point expected <<<"$entry"
    store_level 1
    : >"$SCRATCH/stderr"
    KILL_AT=$point start_game
    if [ "$action" != none ]; then
      if ! wait_window || ! wait_picture; then
        fail "$what: no level shown ($(cat "$SCRATCH/stderr"))"
        kill_game
        continue
      fi
      case $action in
        level_end) finish_level ;;
        quit) xdotool keydown Escape ;;
      esac
    fi
    wait_own_kill "$what"
    xdotool keyup Escape 2>/dev/null
    check_files "$what" running
    records_unchanged || fail "$what: level records changed"
    [ "$(saved_level)" = "$expected" ] || fail "$what: saved level $(saved_level), expected $expected"
    echo "done: a kill $what"
  done
}

if [ "${KILL_RANDOM:-0}" = 1 ]; then random_kills; else named_kills; fi

# SIGTERM, SIGINT and SIGHUP end the game as Escape does: saved, status 0,
# no plain level file left to mislead the next start. Each comes in play, in
# the menu, or in a level's end: in its fade or right after its first save;
# what is saved is what the last save reported done.
for entry in TERM:play INT:menu HUP:fade TERM:after_save INT:play HUP:menu; do
  sig=${entry%%:*} place=${entry#*:}
  store_level 1
  : >"$SCRATCH/stderr"
  start_game
  if ! wait_window || ! wait_picture; then
    fail "SIG$sig in $place: no level shown ($(cat "$SCRATCH/stderr"))"
    kill_game
    continue
  fi
  case $place in
    play) finish_level; sleep 1 ;;
    menu) press_until_change m || fail "SIG$sig in $place: the menu does not open" ;;
    fade) mark=$(trace_mark); hold_until Right "step start" 2000; wait_trace "step end" "$mark" >/dev/null ;;
    after_save) hold_until Right "step start" 2000; hold_until Return "save done" 20000 ;;
  esac
  kill -"$sig" "$GAME_PID"
  if ! await_end 30; then
    fail "SIG$sig in $place: the game did not end"
    continue
  fi
  [ "$ENDED" -eq 0 ] || fail "SIG$sig in $place: exit status $ENDED ($(cat "$SCRATCH/stderr"))"
  check_files "SIG$sig in $place"
  ls "$media" | grep -q '\.tmp$' && fail "SIG$sig in $place: temporary file left behind"
  done_now=$(last_save_done "$SCRATCH/trace")
  [ "$(saved_level)" = "$done_now" ] || fail "SIG$sig in $place: saved level $(saved_level), last save done $done_now"
  [ "$place" != play ] || [ "$(saved_level)" = 2 ] || fail "SIG$sig in $place: saved level $(saved_level), expected 2"
  [ "$place" != menu ] || [ "$(saved_level)" = 1 ] || fail "SIG$sig in $place: saved level $(saved_level), expected 1"
  echo "done: SIG$sig in $place"
done
saved=$(saved_level)

# A last start after all the kills resumes and quits cleanly.
last_start
check_files "last start"
records_unchanged || fail "last start: level records changed"
[ "$(saved_level)" = "$saved" ] || fail "last start: saved level $(saved_level), expected $saved"
ls "$media" | grep -q '\.tmp$' && fail "last start: temporary file left behind"
report
