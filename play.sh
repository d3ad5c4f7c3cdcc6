#!/bin/bash
# Installs what is missing, builds, and starts the game in a window.
# Extra arguments pass through to the game (see README: "Running headless").
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh >/dev/null
exec build/kivexe "$@"
