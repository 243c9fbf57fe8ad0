#!/usr/bin/env bash
# The level tool's pack commands on packs made here: the shipped levels as
# one pack, that pack with one proof broken, and a small pack whose missing
# proof solve-pack finds and stores.
# Usage: pack_commands_test.sh LEVEL_TOOL LEVEL_DIR WORK_DIR shipped|broken|store
set -uo pipefail
TOOL=$1 LEVELS=$2 WORK=$3 PART=$4
rm -rf "$WORK" && mkdir -p "$WORK" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# Runs the tool; its output in $WORK/out, its exit status in $status.
run() {
  "$TOOL" "$@" >"$WORK/out" 2>&1
  status=$?
  cat "$WORK/out"
}

shipped() {
  "$TOOL" pack "$LEVELS" "$WORK/shipped.txt" || fail "levels pack"
  run verify-pack "$WORK/shipped.txt"
  [ "$status" = 0 ] || fail "the shipped levels' pack: exit $status"
  [ "$(grep -c ' proven, [0-9]* steps$' "$WORK/out")" = 50 ] || fail "not 50 proven levels"
  grep -qx '50 of 50 levels proven' "$WORK/out" || fail "no tally"
}

# Level 7's proof cut to its first move: that level alone, by name.
broken() {
  "$TOOL" pack "$LEVELS" "$WORK/shipped.txt" || fail "levels pack"
  title=$(sed -n 's/^title: //p' "$LEVELS/07.txt")
  awk -v name="name: $title" '
    $0 == name { inside = 1 }
    /^mug cellar level/ && seen { inside = 0 }
    /^mug cellar level/ { seen = 1 }
    inside && /^proof:/ { if (!done) print substr($0, 1, 8); done = 1; next }
    { print }' "$WORK/shipped.txt" >"$WORK/broken.txt"
  cmp -s "$WORK/shipped.txt" "$WORK/broken.txt" && fail "the proof was not broken"
  run verify-pack "$WORK/broken.txt"
  [ "$status" = 1 ] || fail "a broken proof: exit $status"
  [ "$(grep -c 'not proven: ' "$WORK/out")" = 2 ] || fail "not one level unproven"
  grep -q "^broken.txt:[0-9]* \"$title\" not proven: " "$WORK/out" || fail "the level is not named"
  grep -qx "not proven: \"$title\"" "$WORK/out" || fail "the tally does not name the level"
  grep -qx '49 of 50 levels proven' "$WORK/out" || fail "no tally"
  run verify-pack "$WORK/none.txt"
  [ "$status" = 1 ] || fail "a missing pack: exit $status"
}

board() {
  printf '%s\n' "#############" "$1" "$2" "#...........#" "#...........#" "#...........#" \
    "#...........#" "#...........#" "#...........#" "#############"
}

# A proven level with CR LF ends and spaces, one without a proof, one that
# cannot be won (its mug walled in), and one that is no level.
store() {
  {
    printf 'mug cellar level 1  \r\nname:  Kept As Typed\r\n'
    board "#@MR........#" "#K..........#" | sed 's/$/\r/'
    printf 'proof: DU\r\nproof: RR\r\n\r\n\r\n'
    printf 'mug cellar level 1\nname: To Be Solved\n'
    board "#@.........R#" "#K....M.....#"
    printf '\n'
    printf 'mug cellar level 1\nname: Walled In\n'
    board "#@.R.#M#....#" "#K...###....#"
    printf 'mug cellar level 1\nname: Broken\n'
    board "#@.R.?M.....#" "#K..........#"
  } >"$WORK/pack.txt"
  cp "$WORK/pack.txt" "$WORK/before.txt"
  run solve-pack "$WORK/pack.txt"
  [ "$status" = 1 ] || fail "solve-pack with an unwinnable level: exit $status"
  cmp -s "$WORK/pack.txt" "$WORK/before.txt" || fail "solve-pack without --store changed the pack"
  grep -q '"To Be Solved" solved: ' "$WORK/out" || fail "the level was not solved"
  grep -q '"Walled In": no way to the door with every mug' "$WORK/out" || fail "the walled-in level"
  run solve-pack "$WORK/pack.txt" --store
  [ "$status" = 1 ] || fail "solve-pack --store: exit $status"
  run verify-pack "$WORK/pack.txt"
  grep -q '"To Be Solved" proven, ' "$WORK/out" || fail "the stored proof does not hold"
  grep -qx 'not proven: "Walled In", pack.txt:[0-9]*' "$WORK/out" || fail "the unproven ones"
  # Every byte but the solved level's own text is as it was.
  head -c "$(grep -b -m1 'name: To Be Solved' "$WORK/before.txt" | cut -d: -f1)" "$WORK/before.txt" >"$WORK/a"
  head -c "$(grep -b -m1 'name: To Be Solved' "$WORK/pack.txt" | cut -d: -f1)" "$WORK/pack.txt" >"$WORK/b"
  cmp "$WORK/a" "$WORK/b" || fail "the levels before the solved one changed"
  sed -n '/name: Walled In/,$p' "$WORK/before.txt" >"$WORK/a"
  sed -n '/name: Walled In/,$p' "$WORK/pack.txt" >"$WORK/b"
  cmp "$WORK/a" "$WORK/b" || fail "the levels after the solved one changed"
  ls "$WORK" | grep -v '^\(pack.txt\|before.txt\|out\|a\|b\)$' && fail "a temporary file was left"
  # A pack all proven: solve-pack --store leaves it whole and says so.
  sed -n '1,/^\r$/p' "$WORK/before.txt" >"$WORK/pack.txt"
  cp "$WORK/pack.txt" "$WORK/a"
  run solve-pack "$WORK/pack.txt" --store
  [ "$status" = 0 ] || fail "a proven pack: exit $status"
  cmp -s "$WORK/pack.txt" "$WORK/a" || fail "a proven pack was rewritten"
}

"$PART"
echo "pack commands: $PART passed"
