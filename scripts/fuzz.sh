#!/bin/bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/, then runs each from its seed
# corpus in tests/fuzz/corpus/<target>/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 10 s, every target)
# The game's built resource folder (build/resources) must exist: the map part
# target plays inside a level of the real game. New inputs go to
# build-fuzz/corpus/<target>/; a crash leaves build-fuzz/crash-* and a non-zero exit.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-10}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(saveFile settings achievements inputScript serviceSettings nameTables storyParts partSource mapPart image)
command -v clang++ >/dev/null || { echo "clang++ is needed: apt-get install -y clang" >&2; exit 2; }
[ -d build/resources/maps ] || { echo "build/resources is missing: run ./test.sh or scripts/setup.sh first" >&2; exit 2; }
JOBS=${FUZZ_JOBS:-4}
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKIVEXE_FUZZ=ON -DBUILD_TESTING=OFF -DKIVEXE_FUZZ_RESOURCES="$(pwd)/build/resources" >/dev/null
cmake --build build-fuzz -j"$JOBS" >&2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A small quarantine keeps the sanitizer's own memory out of the 512 MB that
# the drawing targets hold a part or an image to.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Seeds made from the built resources rather than kept in git: the story
# part list as built, and the smallest images of each kind.
mkdir -p build-fuzz/seeds/storyParts build-fuzz/seeds/image
cp build/resources/data/storyParts.txt build-fuzz/seeds/storyParts/
# An image that declares 30000 x 30000 pixels in 68 bytes.
python3 -c '
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 30000, 30000, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\0" * 16)) + chunk(b"IEND", b"")
sys.stdout.buffer.write(png)' > build-fuzz/seeds/image/declares_30000.png 2>/dev/null || rm -f build-fuzz/seeds/image/declares_30000.png
# Kinds the game does not ship, which the image library decoded before the
# loader took only PNG and JPEG: a BMP
# declaring 30000 x 30000 pixels in 70 bytes, an SVG declaring 20000 x 20000,
# and a JPEG's first bytes then an SVG (found by this target: the library's
# SVG reader leaked on it).
python3 -c '
import struct, sys
sys.stdout.buffer.write(b"BM" + struct.pack("<IHHI", 70, 0, 0, 54) +
    struct.pack("<IiiHHIIiiII", 40, 30000, 30000, 1, 32, 0, 0, 2835, 2835, 0, 0) + bytes(16))' \
  > build-fuzz/seeds/image/bmp_declares_30000.png 2>/dev/null || rm -f build-fuzz/seeds/image/bmp_declares_30000.png
printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"><rect width="10" height="10"/></svg>' \
  > build-fuzz/seeds/image/svg_declares_20000.png
# A PNG whose chunk runs past the end of the file (found by this target, here
# cut to its 47 bytes): the library's PNG reader read it again and again.
python3 -c '
import struct, sys, zlib
ihdr = b"IHDR" + struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + ihdr + struct.pack(">I", zlib.crc32(ihdr)) +
    struct.pack(">I", 5832710) + b"bKGD" + bytes(6))' > build-fuzz/seeds/image/chunk_past_end.png 2>/dev/null ||
  rm -f build-fuzz/seeds/image/chunk_past_end.png
echo '/9hpbWFnZS1iYWQ6L2Rldi9zaG0va2l2ZXhlX2Z1enpfaTxzdmdfMTI4MTkvc3ByaXRlcy9mdXp6OTc3LnBuZwAAABAIBgAAAO74pAkUDQsNFBwUFOwU' |
  base64 -d > build-fuzz/seeds/image/jpeg_then_svg.png
# A JPEG of 1543 x 1541 pixels (found by this target): drawn at its own size,
# cut to the screen into triangles, it crashed SDL's software rasteriser.
echo '/9j/4AAQALq2uf8BAQAAAQABAAD/2wBDAAMCAgMuAgP9AwoAABUVDA8XGBYUAAoAAAANSbUDBAMDBAUIBQUEBAoHBwYIDAoMDAsAAwICAwICAwMDAwQDDxf/2wBDAQQEBQQFAAABAgMEBQYHCAkKC3MvcHJpdGUXGBYUGBIVFP/bAwQEBQQFCQUFCRQUFDoUFBQUFBQUFBQUFBQUFBT/wAARCAYFBgcDASIAAhEBAxEBBf/aAAwDAQACEQMRAD+D3pPYD//Z' |
  base64 -d > build-fuzz/seeds/image/vast_jpeg.png
for ext in png jpg; do
  find build/resources/sprites -name "*.$ext" -size -6k | sort | head -8 | while read -r f; do
    cp "$f" "build-fuzz/seeds/image/$(echo "${f#build/resources/sprites/}" | tr '/ ' '__')"
  done
done
status=0
for t in "${TARGETS[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" "build-fuzz/seeds/$t"
  # The targets that draw hold the game's own limits: a frame over 2 s
  # (checked inside) or over 512 MB is a finding.
  limits=(-timeout=10 -rss_limit_mb=2048)
  case "$t" in mapPart | image) limits=(-timeout=30 -rss_limit_mb=512 -malloc_limit_mb=512) ;; esac
  echo "== fuzz_$t for ${SECONDS_EACH}s" >&2
  # Game lines (missing sounds, refused parts) are expected: keep stdout quiet.
  if ! (cd build-fuzz && "./tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" "${limits[@]}" \
        -close_fd_mask=1 -print_final_stats=1 "corpus/$t" "../tests/fuzz/corpus/$t" "seeds/$t"); then
    status=1
  fi
done
exit $status
