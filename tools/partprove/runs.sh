#!/bin/sh
# Regenerates the run witnesses (content/witnesses/runs/): every story level
# from its start to its results panel and every endless mode over 10,000
# units, searched part by part where a witness is missing or stale, then
# replays all of them in the game headless and prints what each reached.
#   tools/partprove/runs.sh [BUILD_DIR] [JOBS]
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
JOBS=${2:-4}
PROVER="$BUILD/tools/partprove/partprove"
GAME="$BUILD/kivexe"
ARGS="--resources $BUILD/resources --witnesses content/witnesses"
"$PROVER" $ARGS --list-runs |
    xargs -P "$JOBS" -I NAME "$PROVER" $ARGS --runs --update --game "$GAME" --only NAME |
    grep -v '^partprove runs:' || true
"$PROVER" $ARGS --replay-runs --game "$GAME"
