#!/usr/bin/env bash
# Solves the shipped levels (`levels solve`) unless the level tool and the
# levels are byte for byte those of its last proof in this build tree: the
# tool holds the board's rules, so a change to either is proved again. On
# CI (CI=true), whose clone is fresh, it always runs.
# Usage: levels_proof.sh LEVEL_TOOL LEVEL_DIR PROOF_FILE [solve arguments]
# Exits 77 (CTest's skip) when it skips.
set -euo pipefail
TOOL=$1 LEVELS=$2 PROOF=$3
shift 3
hash=$(cat "$TOOL" "$LEVELS"/*.txt | sha256sum | cut -d' ' -f1)
key="$hash $*"
if [ "${CI:-}" != true ] && [ -f "$PROOF" ] && [ "$(cat "$PROOF")" = "$key" ]; then
  echo "skipped: the level tool and the levels are those proved last ($PROOF)"
  exit 77
fi
rm -f "$PROOF"
status=0
if [ $# -eq 0 ]; then
  "$TOOL" solve "$LEVELS" || status=$?
else
  for which in "$@"; do "$TOOL" solve "$LEVELS" "$which" || status=1; done
fi
[ "$status" = 0 ] && echo "$key" >"$PROOF"
exit "$status"
