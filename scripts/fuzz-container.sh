#!/usr/bin/env bash
# Builds the block-container fuzz target with clang's libFuzzer (address and
# undefined behaviour sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-container.sh [SECONDS]   (default 60 s)
# Libraries are built in build-fuzz/container; corpus and crashes go to
# build-fuzz/. The seeds are containers the target writes itself. The work
# file lives in /dev/shm. Not part of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/container"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_container

corpus="$out/corpus-fuzz_container"
mkdir -p "$corpus"
KVCF_MAKE_SEEDS="$corpus" QT_QPA_PLATFORM=offscreen "$build/bench/fuzz_container" || true
echo "Running fuzz_container for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_container" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
