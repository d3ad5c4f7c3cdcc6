#!/bin/bash
# Installs what is missing, builds the game and the content it generates (not
# the tests, benchmarks or other tools: ./test.sh builds everything), and
# starts the game in a window.
# Extra arguments pass through to the game (see README: "Running headless").
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --target kivexe >/dev/null
exec build/kivexe "$@"
