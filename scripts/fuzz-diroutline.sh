#!/usr/bin/env bash
# Builds the folder outline figure's fuzz target (its record and undo state)
# with clang's libFuzzer (address and undefined behaviour sanitizers) and
# runs it for the given number of seconds.
#   scripts/fuzz-diroutline.sh [SECONDS]   (default 60 s)
# The libraries are built by CMake in build-fuzz/diroutline; corpus and
# crash files go to build-fuzz/. The seed is the hand-written record the
# document tests leave in their build folder (when they ran). Not part of
# the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/diroutline"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_diroutline

corpus="$out/corpus-fuzz_diroutline"
mkdir -p "$corpus"
cp -n "$here"/build/tests/document/diroutline-seed*.bin "$corpus"/ 2>/dev/null || true
supp="$out/lsan-diroutline.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_diroutline for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_diroutline" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=16384 -print_final_stats=1 "$corpus")
