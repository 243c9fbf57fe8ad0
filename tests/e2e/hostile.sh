#!/usr/bin/env bash
# The built game on data files a player may have broken, and in hostile
# surroundings: every file case must start, show the level, help, the menu
# and the level grid, and quit cleanly leaving whole files; a second copy on
# the same folder must leave at once; a game without stderr must not hang.
# Usage: hostile.sh RUN_DIR [PART]   (needs DISPLAY, xdotool and ImageMagick)
# PART, one of those in `parts` below, runs its cases alone (each part is a
# test of its own); none runs them all. ONLY="case ..." runs some
# cases; KEEP_SHOTS=DIR keeps their pictures.
# Cases that need a read-only mount are skipped, with a note, where mounting
# is not permitted.
set -uo pipefail
RUN_DIR=$1
PART=${2:-}
SCRATCH=$(mktemp -d)
trap 'umount "$SCRATCH/run/media" 2>/dev/null; rm -rf "$SCRATCH"' EXIT
source "$(dirname "$0")/lib.sh"

media() { echo "$SCRATCH/run/media/$1"; }

every_text_line_a_format() {
  for i in $(seq 0 98); do printf 'L%02d %%s%%n%%x %%d%%n%%s %%99999999d %%\r\n' "$i"; done >"$(media teksty_100.txt)"
}
random_texts() { head -c 30000 /dev/urandom >"$(media teksty_100.txt)"; }
negative_progress() {
  for _ in $(seq 51); do printf -- '-7 '; done >"$(media dataB.txt)"
  for _ in $(seq 51); do printf -- '-1 '; done >"$(media dataC.txt)"
}
huge_progress() {
  for _ in $(seq 51); do printf '99999999999 '; done >"$(media dataB.txt)"
  for _ in $(seq 51); do printf '99999999999\n'; done >"$(media dataC.txt)"
}
non_numeric_progress() {
  printf '2 x %%n 1.5 -- 0x10 3 abc' >"$(media dataB.txt)"
  head -c 400 /dev/urandom >"$(media dataC.txt)"
}
# The fewest steps, in a file of their own: no best from it, a warning, and
# the progress files as every case leaves them.
random_steps() { head -c 3000 /dev/urandom >"$(media steps.txt)"; }
many_steps_lines() {
  for i in $(seq 10000); do printf 'level %d = -%d\nlevel 1 = 99999999999%d\n' "$i" "$i" "$i"; done >"$(media steps.txt)"
}
steps_told() { grep -q 'steps.txt' "$SCRATCH/stderr" || fail "the broken steps.txt was not told on stderr"; }
random_level_file() { head -c 70000 /dev/urandom >"$(media data.txt)"; }
empty_level_file() { : >"$(media data.txt)"; }
three_line_level_file() { head -3 "$(media data.txt)" >"$(media data.new)" && mv "$(media data.new)" "$(media data.txt)"; }
unlocked_0() { store_level 0; }
unlocked_52() { store_level 52; }
unlocked_999() { store_level 999; }
# Special files once hung start-up or ate memory; a huge file froze it.
fifo_progress() { mkfifo "$(media dataB.txt)"; }
zero_link_progress() { ln -s /dev/zero "$(media dataC.txt)"; }
fifo_level_file() { rm "$(media data.txt)" && mkfifo "$(media data.txt)"; }
huge_level_file() { truncate -s 200M "$(media data.txt)"; }
# A code point above U+10FFFF made text drawing loop for ever; a megabyte
# line was measured and drawn whole every frame.
text_lines() { # $1: bytes for lines 5 and 80
  local i
  for i in $(seq 0 100); do
    if [ "$i" = 5 ] || [ "$i" = 80 ]; then printf '%03d %s\r\n' "$i" "$1"; else printf '%03d x\r\n' "$i"; fi
  done >"$(media teksty_100.txt)"
}
above_unicode_texts() { text_lines "$(printf 'Poziom \xf4\x90\x80\x80 \xed\xa0\x80 \xc0\xaf')"; }
megabyte_text_lines() { text_lines "$(head -c 1000000 /dev/zero | tr '\0' W)"; }
# Progress kept elsewhere and linked in: the links must stay links.
linked_progress() {
  mkdir -p "$SCRATCH/elsewhere"
  printf '3 ' >"$(media dataB.txt)"
  for f in data.txt dataB.txt; do mv "$(media $f)" "$SCRATCH/elsewhere/$f" && ln -s "$SCRATCH/elsewhere/$f" "$(media $f)"; done
}
links_kept() {
  for f in data.txt dataB.txt; do
    [ -L "$(media $f)" ] || { fail "linked_progress: $f is no longer a link"; continue; }
    ls "$SCRATCH/elsewhere" | grep -q '\.tmp$' && fail "linked_progress: temporary file left beside $f's target"
  done
  grep -Eq '^(-?[0-9]+ ){51}$' "$SCRATCH/elsewhere/dataB.txt" || fail "linked_progress: dataB.txt's target not saved"
}
# A plain level file left by a killed run, in a folder that cannot be
# written: the game must resume at the level data.txt holds, not at the
# one the leftover holds, tell that it cannot save, and leave all as it was.
read_only_leftover() {
  store_level 2
  printf ' 1\r\n' >"$(media dataXX.txt)"
  tail -n +2 "$(media data.txt)" | tr '+;<=>?@ABCD' ' 0123456789' >>"$(media dataXX.txt)"
  mount --bind "$(media '')" "$(media '')" 2>/dev/null && mount -o remount,ro,bind "$(media '')" 2>/dev/null
}
read_only_checked() {
  grep -q 'start unlocked 2$' "$SCRATCH/trace" || fail "read_only_leftover: did not resume at level 2: $(grep start "$SCRATCH/trace")"
  grep -q 'cannot save the progress' "$SCRATCH/stderr" || fail "read_only_leftover: the failed save was not told"
  umount "$(media '')"
  rm "$(media dataXX.txt)"
}
can_mount() {
  mkdir -p "$SCRATCH/probe" && mount -t tmpfs -o size=64k tmpfs "$SCRATCH/probe" 2>/dev/null && umount "$SCRATCH/probe"
}

# The test registration reads this line: each part is a test of its own.
parts=(texts progress level_file surroundings)
# part : case function : level the game must have saved after the visit :
# check run after the game has quit (second_copy and closed_stderr, below,
# are of the surroundings part)
cases=(
  "texts:every_text_line_a_format:1:"
  "texts:random_texts:1:"
  "progress:negative_progress:1:"
  "progress:huge_progress:1:"
  "progress:non_numeric_progress:1:"
  "progress:random_steps:1:steps_told"
  "progress:many_steps_lines:1:steps_told"
  "level_file:random_level_file::"
  "level_file:empty_level_file:1:"
  "level_file:three_line_level_file:1:"
  "level_file:unlocked_0:1:"
  "level_file:unlocked_52:50:"
  "level_file:unlocked_999:50:"
  "progress:fifo_progress:1:"
  "progress:zero_link_progress:1:"
  "level_file:fifo_level_file:1:"
  "level_file:huge_level_file:1:"
  "texts:above_unicode_texts:1:"
  "texts:megabyte_text_lines:1:"
  "progress:linked_progress:1:links_kept"
  "surroundings:read_only_leftover:2:read_only_checked"
)

# The screens are judged by the trace and by wait_picture's and wait_grid's
# looks; the pictures at rest are taken only to be kept (KEEP_SHOTS).
REFERENCE_SHOTS=0
[ -z "${KEEP_SHOTS:-}" ] || REFERENCE_SHOTS=1
visit_screens() {
  local label=$1
  wait_picture || { fail "$label: the level is not shown"; return 1; }
  if [ "$REFERENCE_SHOTS" = 1 ]; then
    settle
    cp "$SCRATCH/ref.ppm" "$SCRATCH/$label-level.ppm"
  fi
  press_until_change i || { fail "$label: help does not open"; return 1; }
  press_until_change Return || { fail "$label: help does not close"; return 1; }
  press_until_change m || { fail "$label: the menu does not open"; return 1; }
  click_at 512 346
  wait_grid || { fail "$label: the level grid does not open"; return 1; }
  cp "$SCRATCH/ref.ppm" "$SCRATCH/$label-grid.ppm"
  press_until_change Return || { fail "$label: the level grid does not close"; return 1; }
}

# $1: a case; $2: its part.
selected() {
  if [ -n "${ONLY:-}" ]; then [[ " $ONLY " == *" $1 "* ]]; else [[ -z "$PART" || "$PART" == "$2" ]]; fi
}
[[ -z "$PART" || " ${parts[*]} " == *" $PART "* ]] || { fail "no part $PART (parts: ${parts[*]})"; report; }

for entry in "${cases[@]}"; do
  IFS=: read -r part label expected_level check <<<"$entry"
  [[ " ${parts[*]} " == *" $part "* ]] || fail "$label: its part $part is not in parts, so no test runs it"
  selected "$label" "$part" || continue
  umount "$SCRATCH/run/media" 2>/dev/null  # a read-only case that ended early
  if [ "$label" = read_only_leftover ] && ! can_mount; then
    echo "skipped: $label (mounting is not permitted here)"
    continue
  fi
  fresh_copy
  "$label"
  if [ -p "$(media data.txt)" ] || [ "$(stat -c %s "$(media data.txt)")" -gt 100000 ]; then
    : >"$SCRATCH/before.txt"
  else
    cp "$(media data.txt)" "$SCRATCH/before.txt"
  fi
  : >"$SCRATCH/stderr"
  start_game
  if ! wait_window; then
    fail "$label: no window ($(cat "$SCRATCH/stderr"))"
    kill_game; continue
  fi
  visit_screens "$label"
  quit_game
  [ "$GAME_STATUS" -eq 0 ] || fail "$label: exit status $GAME_STATUS ($(cat "$SCRATCH/stderr"))"
  [ -z "$check" ] || "$check"
  check_files "$label"
  ls "$(media '')" | grep -q '\.tmp$' && fail "$label: temporary file left behind"
  if [ -n "$expected_level" ]; then
    [ "$(saved_level)" = "$expected_level" ] || fail "$label: saved level $(saved_level), expected $expected_level"
    # The level records go back unchanged (those that were there).
    kept=$(($(wc -l <"$SCRATCH/before.txt") - 1))
    [ "$kept" -le 0 ] || [ ! -f "$(media data.txt)" ] || cmp -s <(tail -n +2 "$SCRATCH/before.txt") <(tail -n +2 "$(media data.txt)" | head -n "$kept") ||
      fail "$label: level records changed"
  fi
  [ -n "${KEEP_SHOTS:-}" ] && cp "$SCRATCH"/"$label"-*.ppm "$KEEP_SHOTS"/ 2>/dev/null
  echo "done: $label"
done

# Two copies on one folder: the one that quit last wrote the level it started
# with over the other's. The second must leave before it opens a window,
# touching nothing.
if selected second_copy surroundings; then
  fresh_copy
  : >"$SCRATCH/stderr"
  start_game
  if wait_window && wait_picture; then
    first=$GAME_PID
    touch "$(media dataB.txt.tmp)"
    before=$(ls -l --time-style=full-iso "$(media '')")
    windows=$(xdotool search --name 'Mug Cellar' 2>/dev/null | wc -l)
    second_status=$(cd / && timeout 60 "$SCRATCH/run/mugcellar" 2>"$SCRATCH/second.err"; echo $?)
    [ "$second_status" = 1 ] || fail "second_copy: exit status $second_status, expected 1"
    grep -q 'already running' "$SCRATCH/second.err" || fail "second_copy: said \"$(cat "$SCRATCH/second.err")\""
    [ "$(xdotool search --name 'Mug Cellar' 2>/dev/null | wc -l)" -le "$windows" ] || fail "second_copy: opened a window"
    [ "$(ls -l --time-style=full-iso "$(media '')")" = "$before" ] || fail "second_copy: touched the folder"
    GAME_PID=$first
    quit_game
    [ "$GAME_STATUS" -eq 0 ] || fail "second_copy: the first copy's exit status $GAME_STATUS"
  else
    fail "second_copy: the first copy shows no level ($(cat "$SCRATCH/stderr"))"
    kill_game
  fi
  echo "done: second_copy"
fi

# With stderr closed, the X connection took descriptor 2 and the first
# message (here: a FIFO for a progress file) went into it.
if selected closed_stderr surroundings; then
  fresh_copy
  mkfifo "$(media dataB.txt)"
  TRACE=$SCRATCH/trace
  : >"$TRACE"
  (cd / && HOME=${GAME_HOME:-$HOME} MUGCELLAR_TRACE=$TRACE exec "$SCRATCH/run/mugcellar" 2>&-) &
  GAME_PID=$!
  if wait_window && wait_picture; then
    visit_screens closed_stderr
    quit_game
    [ "$GAME_STATUS" -eq 0 ] || fail "closed_stderr: exit status $GAME_STATUS"
    check_files closed_stderr
  else
    fail "closed_stderr: the level is not shown"
    kill_game
  fi
  echo "done: closed_stderr"
fi
report
