#!/usr/bin/env bash
# Builds the preview-reader fuzz target with clang's libFuzzer (address and
# undefined behaviour sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-preview.sh [SECONDS]   (default 60 s)
# The libraries are built by CMake in build-fuzz/docfile with the sanitizers;
# corpus and crash files go to build-fuzz/. The seeds are the documents of
# tests/data/docfile. Not part of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/docfile"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_preview

corpus="$out/corpus-fuzz_preview"
mkdir -p "$corpus"
cp -n "$here"/tests/data/docfile/*.lzq "$corpus"/ 2>/dev/null || true
# The font caches of Qt and of the font service live to the end of the
# process on purpose; their blocks are no leak of the reader.
supp="$out/lsan-preview.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_preview for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_preview" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
