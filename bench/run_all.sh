#!/bin/bash
# Runs every benchmark program in the given folder; each prints one JSON line per figure.
dir=${1:-build/bench}
for b in "$dir"/bench_*; do
  [ -x "$b" ] || continue
  "$b" || echo "{\"bench\":\"$(basename "$b")\",\"error\":\"exit $?\"}"
done
