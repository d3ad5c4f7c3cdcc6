#!/bin/bash
# Drafts every part of the given folders with partgen and keeps each draft
# only once the prover proves every variant of it fair: passable, no window
# under the floor of where it is first met, time to react after every
# respawn (a checkpoint with too short a respawn is moved where the prover
# finds every respawn fair, and the draft proven again); a draft it cannot
# prove is drafted again with the next seed, up to MAX_SEED (default 12).
# MARGIN=LO-HI also drafts again a proven draft whose margin (its tightest
# window in frames, 17 where it needs no input) lies outside LO to HI, to
# keep a tier's median below the tier before it; PATH:LO-HI sets it for one.
#   [START_SEED=N] [MAX_SEED=N] [MARGIN=LO-HI] [JOBS=N] tools/partgen/draft.sh BUILD_DIR FOLDER|PATH[:LO-HI]...
# Witnesses go to content/witnesses. Look at the drafts (partprove --view) before committing.
set -uo pipefail
cd "$(dirname "$0")/../.."
BUILD=$1; shift
MAX_SEED=${MAX_SEED:-12}
JOBS=${JOBS:-4}
RES=$BUILD/resources
GEN=$BUILD/tools/partgen/partgen
PROVE=$BUILD/tools/partprove/partprove
PARTC=$BUILD/tools/partc/partc
paths=()
declare -A range
for f in "$@"; do
  if [[ $f == */*:* ]]; then range[${f%%:*}]=${f#*:}; f=${f%%:*}; fi
  if [[ $f == */* ]]; then paths+=("$f"); continue; fi
  while read -r p _; do
    p=${p#maps/}; p=${p%.map}
    [[ $p == "$f"/* ]] && paths+=("$p")
  done < "$RES/maps/parts.list"
done
[ ${#paths[@]} -gt 0 ] || { echo "draft.sh: no paths"; exit 2; }
declare -A seed
todo=("${paths[@]}")
for p in "${todo[@]}"; do seed[$p]=${START_SEED:-1}; done
while [ ${#todo[@]} -gt 0 ]; do
  for p in "${todo[@]}"; do
    "$GEN" --content content --path "$p" --seed "${seed[$p]}" >/dev/null || exit 1
  done
  "$PARTC" --src content --out "$RES" >/dev/null || { echo "draft.sh: partc failed"; "$PARTC" --src content --out "$RES"; exit 1; }
  printf '%s\n' "${todo[@]}" | xargs -P "$JOBS" -I{} sh -c \
    "'$PROVE' --resources '$RES' --witnesses content/witnesses --update --place-checkpoints --jobs 1 --only maps/{}.map > /tmp/draft.\$(echo {} | tr / _).log 2>&1; echo \$? > /tmp/draft.\$(echo {} | tr / _).rc"
  # A checkpoint with a short respawn moves where every respawn is fair.
  moved=()
  for p in "${todo[@]}"; do
    log=/tmp/draft.$(echo "$p" | tr / _)
    to=$(sed -n 's/.*CHECKPOINT: every respawn is fair with the checkpoint at x \([0-9]*\) (not \([0-9]*\)).*/\1 \2/p' "$log.log" | head -1)
    [ -n "$to" ] || continue
    set -- $to
    sed -i "s/^Checkpoint $2 /Checkpoint $1 /" "content/parts/$p.part" && moved+=("$p")
  done
  if [ ${#moved[@]} -gt 0 ]; then
    "$PARTC" --src content --out "$RES" >/dev/null || exit 1
    printf '%s\n' "${moved[@]}" | xargs -P "$JOBS" -I{} sh -c \
      "'$PROVE' --resources '$RES' --witnesses content/witnesses --update --jobs 1 --only maps/{}.map > /tmp/draft.\$(echo {} | tr / _).log 2>&1; echo \$? > /tmp/draft.\$(echo {} | tr / _).rc"
  fi
  next=()
  for p in "${todo[@]}"; do
    log=/tmp/draft.$(echo "$p" | tr / _)
    margin=$(grep -o 'margin [0-9]* frames' "$log.log" | head -1 | tr -dc 0-9)
    inRange=1
    want=${range[$p]:-${MARGIN:-}}
    if [ -n "$want" ]; then
      m=${margin:-17}
      [ "$m" -ge "${want%-*}" ] && [ "$m" -le "${want#*-}" ] || inRange=0
    fi
    if [ "$(cat "$log.rc")" = 0 ] && ! grep -q "not provable yet (" "$log.log" && [ $inRange = 1 ]; then
      echo "proven  $p (seed ${seed[$p]}): $(grep -o 'margin [0-9]* frames\|no input needed' "$log.log" | head -1)"
    else
      seed[$p]=$(( ${seed[$p]} + 1 ))
      if [ "${seed[$p]}" -gt "$MAX_SEED" ]; then
        echo "GAVE UP $p (margin ${margin:-none}): $(grep -m1 -E 'NOT PASSABLE|not provable|FAILED|WINDOW|RESPAWN|does not hold' "$log.log")"
      else
        next+=("$p")
      fi
    fi
  done
  todo=("${next[@]+"${next[@]}"}")
done
