#!/usr/bin/env bash
# Builds the folder-listing fuzz target (lines, image-list block, layout;
# write-back and drawing) with clang's libFuzzer (address and undefined
# behaviour sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-treedata.sh [SECONDS]   (default 60 s)
# The libraries are built by CMake in build-fuzz/treedata with the sanitizers;
# corpus and crash files go to build-fuzz/. The seeds are
# made below (small listings with an image-list block). Not part
# of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/treedata"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_treedata

corpus="$out/corpus-fuzz_treedata"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import struct, sys, os
def s(b): return struct.pack('<i', len(b)) + b
def item(name, level, mask=0, img=0, flags=b'\1\1\1\0'):
    return s(name) + s(b'Textdokument') + s(b'12 KB') + s(b'01.02.2003') + s(b'10:11:12') + struct.pack('<iIi', level, mask, img) + flags
def bmp(w, h, bits, pal, rows):
    off = 14 + 40 + len(pal)
    return b'BM' + struct.pack('<IIII', off + len(rows), 0, off, 40) + struct.pack('<iiHHIIiiII', w, h, 1, bits, 0, len(rows), 0, 0, len(pal) // 4, 0) + pal + rows
def block(n, cx=2, cy=2):
    rows = max(1, (n + 3) // 4)
    head = struct.pack('<HHHHHHHIH4h', 0x4C49, 0x101, n, rows * 4, 4, cx, cy, 0xFFFFFFFF, 0x21, -1, -1, -1, -1)
    w, h = 4 * cx, rows * cy
    colour = bytes((i * 37) & 0xFF for i in range(4 * w * h))
    mstride = ((w + 31) // 32) * 4
    return head + bmp(w, h, 32, b'', colour) + bmp(w, h, 1, b'\0\0\0\0\xff\xff\xff\0', b'\x0f' * (mstride * h))
def tail(cols=1): return struct.pack('<i', cols) + b'\1\1\1\1\0\1\0'
seeds = {
  'empty': struct.pack('<i', 0) + block(0) + tail(),
  'three': struct.pack('<i', 3) + item(b'D:', 0) + item(b'Musik', 1, 1, 1) + item(b'Lied.mp3', 2, 3, 0) + block(2) + tail(2),
  'deep': struct.pack('<i', 2) + item(b'D:', 0) + item(b'x', 64, 0xFFFFFFFF, 5) + block(5, 3, 3) + tail(3),
}
for n, body in seeds.items():
    with open(os.path.join(sys.argv[1], 'seed_' + n), 'wb') as f:
        f.write(body)
PY
# The font caches of Qt and of the font service live to the end of the
# process on purpose; their blocks are no leak of the target.
supp="$out/lsan-treedata.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_treedata for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_treedata" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
