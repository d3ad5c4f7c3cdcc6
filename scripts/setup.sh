#!/bin/bash
# Installs what the build needs from Debian's packages (only what is missing),
# then configures and builds. Used by play.sh and test.sh.
#   scripts/setup.sh [--sanitize] [--build-dir DIR] [--target NAME]
# With --target only that target and what it needs are built (play.sh: the
# game and the content it generates); without, everything.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev libjpeg-dev
  libmp3lame-dev libvorbis-dev libogg-dev
  fonts-dejavu-core fonts-bebas-neue fonts-play fonts-liberation2
)

# The sanitized run also builds the fuzz targets, which need clang's libFuzzer.
for a in "$@"; do [ "$a" = "--sanitize" ] && PACKAGES+=(clang); done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >&2
fi

BUILD_DIR=build
TYPE=Release
SANITIZE=OFF
TARGET=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) SANITIZE=ON; TYPE=RelWithDebInfo; BUILD_DIR=build-sanitize ;;
    --build-dir) BUILD_DIR=$2; shift ;;
    --target) TARGET=(--target "$2"); shift ;;
  esac
  shift
done
JOBS=$(nproc 2>/dev/null || echo 4)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=$TYPE -DKIVEXE_SANITIZE=$SANITIZE >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS" "${TARGET[@]}" >&2
echo "$BUILD_DIR"
