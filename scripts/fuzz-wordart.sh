#!/usr/bin/env bash
# Builds the WordArt outline fuzz target (contour reader, normalising and
# rendering through the envelopes) with clang's libFuzzer (address and
# undefined behaviour sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-wordart.sh [SECONDS]   (default 60 s)
# The libraries are built by CMake in build-fuzz/wordart with the sanitizers;
# corpus and crash files go to build-fuzz/. The seeds are small contour lists
# made below (an envelope byte, four handle bytes, then the list). Not part
# of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/wordart"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_wordart

corpus="$out/corpus-fuzz_wordart"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import struct, sys, os
def stroke(kind, *xy):
    xy = list(xy) + [0.0] * (6 - len(xy))
    return struct.pack('<i6f', kind, *xy)
def kontur(*strokes):
    return struct.pack('<i', len(strokes)) + b''.join(strokes)
def liste(*konturen):
    return struct.pack('<i', len(konturen)) + b''.join(konturen)
tri = kontur(stroke(0, 0, 0), stroke(1, 100, 0), stroke(1, 50, -80), stroke(1, 0, 0))
quad = kontur(stroke(0, 0, 0), stroke(2, 50, -100, 100, 0), stroke(1, 0, 0))
cub = kontur(stroke(0, 10, 10), stroke(3, 20, -50, 80, -50, 90, 10), stroke(1, 10, 10))
seeds = {'empty': liste(), 'tri': liste(tri), 'two': liste(tri, quad), 'three': liste(cub, tri, quad)}
for i, (n, body) in enumerate(seeds.items()):
    with open(os.path.join(sys.argv[1], 'seed_' + n), 'wb') as f:
        f.write(bytes([i * 7]) + struct.pack('<f', 0.3) + body)
PY
# The font caches of Qt and of the font service live to the end of the
# process on purpose; their blocks are no leak of the target.
supp="$out/lsan-wordart.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_wordart for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_wordart" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
