#!/bin/bash
# Monkey run: kivexe --headless fed a seeded random stream of touches, keys,
# suspends and resumes (tools/monkey), one run per seed, each starting from a
# screen picked by its seed (the menu at start-up, a level of each mode, a
# cutscene), under the sanitized build. A run fails on a non-zero exit, a
# sanitizer report, or an "object not freed" line; every run prints its seed,
# so `scripts/monkey.sh SEED SEED` replays one.
#   scripts/monkey.sh FIRST_SEED LAST_SEED [EVENTS_PER_SEED]   (default 1 20 10000)
# Uses build-sanitize/kivexe (./test.sh --sanitize builds it) and build/tools/monkey.
set -uo pipefail
cd "$(dirname "$0")/.."
FIRST=${1:-1}
LAST=${2:-20}
EVENTS=${3:-10000}
GAME=${MONKEY_GAME:-build-sanitize/kivexe}
GEN=build/tools/monkey/monkey
[ -x "$GAME" ] && [ -x "$GEN" ] || { echo "needs $GAME and $GEN: ./test.sh --sanitize and ./test.sh build them" >&2; exit 2; }
# Where each seed starts: nothing asked is the real start-up into the menu.
STARTS=("" "level modeStory 1" "level modeRandom" "level modeGravity" "level modeRandomHard" "level modeSpeed"
        "level modeSwitch" "level modeRandomInsane" "level modeTutorial" "level modeStory 11" "level modeStory 21"
        "level modeStory 10" "cutscene 1" "cutscene 3" "menu" "level modeStory 41")
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 total=0 runs=0
for ((seed = FIRST; seed <= LAST; seed++)); do
  start=${STARTS[$((seed % ${#STARTS[@]}))]}
  "$GEN" --seed "$seed" --events "$EVENTS" > "$work/in.txt"
  frames=$(tail -1 "$work/in.txt" | cut -d' ' -f1)
  [ "$frames" -gt 1000000 ] && frames=$(tail -2 "$work/in.txt" | head -1 | cut -d' ' -f1)
  frames=$((frames + 120))
  rm -rf "$work/docs"
  # A run stuck inside a frame ignores a polite termination: kill it.
  timeout -s KILL 1800 "$GAME" --headless --size 480x320 --seed "$seed" --documents "$work/docs" \
    --input "$work/in.txt" --frames "$frames" --trace "$work/t.jsonl" ${start:+--request $start} > "$work/out.txt" 2>&1
  rc=$?
  # The player may quit the game (the back key on the title page): count the
  # events delivered up to the last frame that ran.
  last=$(tail -1 "$work/t.jsonl" | grep -o '"frame":[0-9]*' | cut -d: -f2)
  delivered=$(awk -v last="${last:-0}" '$1 <= last' "$work/in.txt" | wc -l)
  screens=$(grep -o '"ev":"screen","args":\[[^]]*\],"name":"[a-zA-Z]*"' "$work/t.jsonl" | sed 's/.*"args":\[\([^]]*\)\],"name":"\([a-zA-Z]*\)"/\2(\1)/' | sort -u | tr '\n' ' ')
  bad=$(grep -cE "AddressSanitizer|LeakSanitizer|runtime error|object not freed" "$work/out.txt")
  runs=$((runs + 1)); total=$((total + delivered))
  if [ "$rc" -ne 0 ] || [ "$bad" -ne 0 ]; then
    failures=$((failures + 1))
    cp "$work/out.txt" "monkey-seed-$seed.log"
    echo "seed $seed: FAILED (exit $rc, $bad report lines; start '${start:-start-up}'; log monkey-seed-$seed.log)"
  else
    echo "seed $seed: ok ($delivered events to frame ${last:-0}, start '${start:-start-up}'; screens: $screens)"
  fi
done
echo "monkey: $runs seeds ($FIRST..$LAST), $total events delivered, $failures failed"
[ "$failures" -eq 0 ]
