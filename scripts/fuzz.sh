#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default
# 20; the soak script gives them longer), seeded with the real data files and
# with what earlier runs found, kept in build-fuzz/corpus/ and replayed first.
# Fails on any crash or sanitizer report.
# Targets run FUZZ_JOBS (default: one per core) at a time, each on one core.
# `fuzz.sh build` only builds them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
SECONDS_EACH=${FUZZ_SECONDS:-20}
FUZZ_DIR=build-fuzz
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DFUZZ=ON -DWERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$FUZZ_DIR" -j "$(nproc)"
[ "${1:-}" != build ] || exit 0

MEDIA=${MEDIA_DIR:-build/run/media}
PRISTINE=${PRISTINE_LEVELS:-build/pristine/data.txt}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK"/{level_file,level_record,level_text,level_pack,progress,text_table,text_format,settings,solutions}
cp "$PRISTINE" "$WORK/level_file/" 2>/dev/null || true
[ -f "$PRISTINE" ] && head -c 544 "$PRISTINE" | tr '\000-\377' '\365-\377\000-\364' > "$WORK/level_record/first" || true
printf '2 0 3 1 0 0 95 ' > "$WORK/progress/best"
printf ' 12\r\n  21  21\r\n' > "$WORK/progress/levels"
cp "$MEDIA/teksty_100.txt" "$MEDIA/texts_en.txt" "$WORK/text_table/" 2>/dev/null || true
cp "$MEDIA/solutions.txt" "$WORK/solutions/" 2>/dev/null || true
printf 'Poziom %%d z %%d' > "$WORK/text_format/level"
printf '%%s %%n %%x %%d' > "$WORK/text_format/hostile"
printf 'mug cellar level 1\nname: Two Steps\nidea: walk\n#############\n#@MR........#\n#K..........#\n%s\n%s\n%s\n%s\n%s\n%s\n#############\nproof: DURR\n' \
  '#...........#' '#...........#' '#.6...~.O...#' '#..BZQX.C...#' '#...<>^V.T..#' '#...........#' > "$WORK/level_text/small"
cat "$WORK/level_text/small" "$WORK/level_text/small" > "$WORK/level_pack/two"
printf '# the window\nwindow width = 1280\r\nwindow height = 800\n full screen = yes\n' > "$WORK/settings/sample"

export ASAN_OPTIONS=detect_leaks=0
TARGETS=(level_file level_record level_text level_pack progress text_table text_format settings solutions)
JOBS=${FUZZ_JOBS:-$(nproc)}
CORPUS=$(pwd)/$FUZZ_DIR/corpus
fuzz() {
  local status=0
  mkdir -p "$CORPUS/$1"
  (cd "$WORK" && "$OLDPWD/$FUZZ_DIR/tools/fuzz/fuzz_$1" -max_total_time="$SECONDS_EACH" \
     -print_final_stats=0 -close_fd_mask=3 "$CORPUS/$1" "$WORK/$1" 2>"$WORK/$1.log") || status=$?
  echo $status >"$WORK/$1.status"
}
echo "fuzzing ${#TARGETS[@]} targets for ${SECONDS_EACH}s each, $JOBS at a time"
for target in "${TARGETS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  fuzz "$target" &
done
wait
faults=0
for target in "${TARGETS[@]}"; do
  if [ "$(cat "$WORK/$target.status")" = 0 ]; then
    echo "$target: $(grep -E '^#[0-9]+.*DONE' "$WORK/$target.log" | tail -1)"
  else
    tail -40 "$WORK/$target.log"
    echo "fuzz_$target found a fault"
    faults=$((faults + 1))
  fi
done
echo "fuzzing: $((${#TARGETS[@]} - faults)) passed, $faults failed"
[ "$faults" = 0 ]
