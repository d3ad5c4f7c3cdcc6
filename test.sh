#!/bin/bash
# Installs what is missing, builds, and runs the whole test suite headless.
#   ./test.sh              Release build in build/
#   ./test.sh --sanitize   ASan+UBSan build in build-sanitize/, then a short run
#                          of every fuzz target from its seeds (clang, build-fuzz/)
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=$(scripts/setup.sh "$@" | tail -1)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ "${1:-}" = "--sanitize" ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp"
fi
(cd "$BUILD_DIR" && ctest -j"$(nproc 2>/dev/null || echo 4)" --output-on-failure --timeout 900)
if [ "${1:-}" = "--sanitize" ]; then
  # The fuzz targets read the Release build's resources.
  [ -d build/resources/maps ] || scripts/setup.sh >/dev/null
  scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
fi
