#!/usr/bin/env bash
# Builds the barcode-engine fuzz target with clang's libFuzzer (address and
# undefined behaviour sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-barcode.sh [SECONDS]   (default 60 s)
# The libraries are built by CMake in build-fuzz/barcode with the sanitizers;
# corpus and crash files go to build-fuzz/. The seeds (one valid text per
# type, written here) are made on the first run. Not part of the normal build
# or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/barcode"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_barcode

corpus="$out/corpus-fuzz_barcode"
mkdir -p "$corpus"
# Type byte, flags 3 (check digit, text), width 40, height 20, angle 0 or
# 30 (little-endian Singles), the text, a zero byte and the add-on.
seed() { printf "\\x$(printf %02x "$1")\\x03\\x00\\x00\\x20\\x42\\x00\\x00\\xa0\\x41$2%s" "$3" > "$corpus/seed-$1-$4"; }
if [[ -z "$(ls -A "$corpus")" ]]; then
  seed 0 '\x00\x00\x00\x00' '1234567' a; seed 1 '\x00\x00\xf0\x41' $'400638133393\x0012' b
  seed 2 '\x00\x00\x00\x00' '(01)12345678901231(10)AB' c; seed 3 '\x00\x00\x00\x00' '1234' d
  seed 4 '\x00\x00\xf0\x41' '12345' e; seed 5 '\x00\x00\x00\x00' 'X123456Y' f
  seed 6 '\x00\x00\x00\x00' 'ABC-42' g; seed 7 '\x00\x00\x00\x00' 'B12D' h
  seed 8 '\x00\x00\x00\x00' 'TEST93' i; seed 9 '\x00\x00\x00\x00' '1540014128876' j
  seed 10 '\x00\x00\x00\x00' $'03600029145\x0052495' k; seed 11 '\x00\x00\x00\x00' '0123456' l
fi
# The font caches of Qt and of the font service live to the end of the
# process on purpose; their blocks are no leak of the engine.
supp="$out/lsan-barcode.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_barcode for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_barcode" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=4096 -print_final_stats=1 "$corpus")
