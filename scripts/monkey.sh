#!/bin/bash
# Monkey run: kivexe --headless fed a seeded random stream of touches, keys,
# suspends and resumes (tools/monkey), one run per seed, each starting from a
# screen picked by its seed (the menu at start-up, a level of each mode, every
# cutscene, a boss arena, a comm dialogue), under the sanitized build. A run
# fails on a non-zero exit, a sanitizer report, an "object not freed" line,
# or an arena or dialogue it never reached; every run prints its seed, so
# `scripts/monkey.sh SEED SEED` replays one.
#   scripts/monkey.sh FIRST_SEED LAST_SEED [EVENTS_PER_SEED]   (default 1 20 10000)
# Uses build-sanitize/kivexe (./test.sh --sanitize builds it), and from the
# Release build tools/monkey, tools/partprove and kivexe (to find the frame an
# arena or a dialogue opens in).
#
# The way in to a boss arena (story levels 10, 20, 40, 42) and to comm
# dialogue 3 (level 50's end) is the level's run witness, played as a player
# would play it; comm dialogues 1 and 2 (the tutorial's end and story level
# 0's end) are reached from start-up through the debug page's "Automated
# Test" switch and the title page's story button. The random events start in
# the frame the boss flies in or the dialogue opens.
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
        "level modeStory 10" "cutscene 1" "cutscene 3" "menu" "level modeStory 41"
        "cutscene 2" "cutscene 4" "cutscene 5" "cutscene 6" "cutscene 7"
        "arena boss 10" "arena boss 20" "arena boss 40" "arena boss 42" "arena comm 1" "arena comm 2" "arena comm 3")
FAST=${MONKEY_PROBE:-build/kivexe}
PROVER=build/tools/partprove/partprove
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The way in to an arena or a dialogue, once per run of this script: sets
# WAY (the input lines that bring her there), WAY_ARGS (the game's options),
# FROM (the frame it opens in, from a Release run of the way in) and MARK
# (the trace text that shows it open).
way_in() {
  local kind=$1 n=$2 dir="$work/way-$1-$2" witness=""
  WAY="$dir/way.txt"
  if [ "$kind" = boss ] || [ "$n" = 3 ]; then
    local level=$n
    [ "$kind" = comm ] && level=50
    witness=content/witnesses/runs/story$level.txt
    WAY_ARGS="--request level modeStory $level"
    if [ "$kind" = boss ]; then MARK='"ev":"boss","health":1.0,"name":"boss[1-4]","state":"flyIn"'; else MARK='"ev":"comm","index":3'; fi
    if [ ! -f "$dir/from" ]; then
      mkdir -p "$dir"
      "$PROVER" --resources build/resources --witnesses content/witnesses --run-script "story$level" \
        --frame-offset "$(awk '$1 == "start" {print $2}' "$witness")" --script "$WAY" >/dev/null || return 1
    fi
  else
    # Comm dialogue 1 (the tutorial's end story) or 2 (story level 0's end):
    # the debug page, "Automated Test" on, back, the title page's story button.
    WAY_ARGS="--debug"
    MARK="\"ev\":\"comm\",\"index\":$n"
    if [ ! -f "$dir/from" ]; then
      mkdir -p "$dir"
      printf '%s\n' "70 touch began 435 305 1" "71 touch ended 435 305 1" "130 touch began 95 148 1" \
        "131 touch ended 95 148 1" "150 touch began 45 305 1" "151 touch ended 45 305 1" \
        "210 touch began 290 112 1" "211 touch ended 290 112 1" > "$WAY"
    fi
  fi
  if [ ! -f "$dir/from" ]; then
    # shellcheck disable=SC2086
    local frames=9000  # comm dialogue 2 opens near frame 7800
    [ -n "${witness:-}" ] && frames=$(awk '$1 == "start" {s = $2} $1 == "frames" {f = $2} END {print s + f + 600}' "$witness")
    timeout -s KILL 1800 "$FAST" --headless --size 480x320 --seed 1 --documents "$dir/docs" --input "$WAY" --frames "$frames" \
      --trace "$dir/t.jsonl" $WAY_ARGS > /dev/null 2>&1
    grep -m1 -o "\"frame\":[0-9]*,$MARK" "$dir/t.jsonl" | grep -o '^"frame":[0-9]*' | cut -d: -f2 > "$dir/from"
  fi
  FROM=$(cat "$dir/from")
  [ -n "$FROM" ]
}
failures=0 total=0 runs=0
for ((seed = FIRST; seed <= LAST; seed++)); do
  start=${STARTS[$((seed % ${#STARTS[@]}))]}
  args=(${start:+--request $start})
  mark="" gameSeed=$seed
  if [ "${start%% *}" = arena ]; then
    # shellcheck disable=SC2086
    if ! way_in $(echo "$start" | cut -d' ' -f2-3); then
      failures=$((failures + 1)); runs=$((runs + 1))
      echo "seed $seed: FAILED (no way in to '$start')"
      continue
    fi
    # The way in up to the frame it opens, then the monkey.
    awk -v from="$FROM" '$1 ~ /^[0-9]+$/ && $1 < from' "$WAY" > "$work/in.txt"
    "$GEN" --seed "$seed" --events "$EVENTS" --from "$FROM" >> "$work/in.txt"
    read -r -a args <<< "$WAY_ARGS"
    # The way in was timed on this seed: the random events still come from the run's own.
    mark=$MARK gameSeed=1
  else
    "$GEN" --seed "$seed" --events "$EVENTS" > "$work/in.txt"
  fi
  frames=$(tail -1 "$work/in.txt" | cut -d' ' -f1)
  [ "$frames" -gt 1000000 ] && frames=$(tail -2 "$work/in.txt" | head -1 | cut -d' ' -f1)
  frames=$((frames + 120))
  rm -rf "$work/docs"
  # A run stuck inside a frame ignores a polite termination: kill it.
  timeout -s KILL 1800 "$GAME" --headless --size 480x320 --seed "$gameSeed" --documents "$work/docs" \
    --input "$work/in.txt" --frames "$frames" --trace "$work/t.jsonl" "${args[@]}" > "$work/out.txt" 2>&1
  rc=$?
  # The player may quit the game (the back key on the title page): count the
  # events delivered up to the last frame that ran.
  last=$(tail -1 "$work/t.jsonl" | grep -o '"frame":[0-9]*' | cut -d: -f2)
  delivered=$(awk -v last="${last:-0}" '$1 <= last' "$work/in.txt" | wc -l)
  screens=$(grep -o '"ev":"screen","args":\[[^]]*\],"name":"[a-zA-Z]*"' "$work/t.jsonl" | sed 's/.*"args":\[\([^]]*\)\],"name":"\([a-zA-Z]*\)"/\2(\1)/' | sort -u | tr '\n' ' ')
  screens+=$(grep -oE '"ev":"boss","health":[0-9.e+-]*,"name":"boss[1-4]"|"ev":"comm","index":[0-9]+' "$work/t.jsonl" |
    sed -E 's/.*"name":"(boss[1-4])"/\1/; s/.*"index":([0-9]+)/comm\1/' | sort -u | tr '\n' ' ')
  bad=$(grep -cE "AddressSanitizer|LeakSanitizer|runtime error|object not freed" "$work/out.txt")
  if [ -n "$mark" ] && ! grep -q "$mark" "$work/t.jsonl"; then
    bad=$((bad + 1))
    echo "seed $seed: the way in did not reach '$start' in the sanitized run" >> "$work/out.txt"
  fi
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
