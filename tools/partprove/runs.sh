#!/bin/sh
# Regenerates the run witnesses (content/witnesses/runs/): every story level
# from its start to its results panel and every endless mode over 10,000
# units, searched part by part where a witness is missing or stale, then
# replays all of them in the game headless, each with the game's clock
# started 0, 1, 30 and 60 frames later, and prints what each reached.
#   tools/partprove/runs.sh [BUILD_DIR] [JOBS]
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
JOBS=${2:-4}
PROVER="$BUILD/tools/partprove/partprove"
GAME="$BUILD/kivexe"
ARGS="--resources $BUILD/resources --witnesses content/witnesses"
# The search keeps only what the game plays at every clock start: a witness
# that loses at one is searched again.
"$PROVER" $ARGS --list-runs |
    xargs -P "$JOBS" -I NAME "$PROVER" $ARGS --runs --update --game "$GAME" --only NAME |
    grep --line-buffered -v '^partprove runs:' || true
# The replays, a run to a process; the count as --replay-runs gives it.
out=$(mktemp)
"$PROVER" $ARGS --list-runs |
    xargs -P "$JOBS" -I NAME "$PROVER" $ARGS --replay-runs --game "$GAME" --only NAME > "$out" || true
grep -v '^partprove replay-runs:' "$out" | sort -s -k1,1
ok=$(grep -c '^partprove replay-runs: 1 reached' "$out" || true)
bad=$(grep -c '^partprove replay-runs: 0 reached' "$out" || true)
rm -f "$out"
echo "partprove replay-runs: $ok reached their end in the game, $bad failed"
[ "$bad" = 0 ]
