#!/usr/bin/env bash
# Builds the freedb fuzz target (server replies, the lookup sequence, the
# cache file) with clang's libFuzzer (address and undefined behaviour
# sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-freedb.sh [SECONDS]   (default 60 s)
# The libraries are built by CMake in build-fuzz/freedb (FUZZ_BUILD to share
# another fuzz build folder); corpus and crash files go to build-fuzz/. The
# seeds (replies of each kind, written here) are made on the first run. Not
# part of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="${FUZZ_BUILD:-$out/freedb}"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_freedb

corpus="$out/corpus-fuzz_freedb"
mkdir -p "$corpus"
if [[ -z "$(ls -A "$corpus")" ]]; then
  entry=$'210 rock 0a0b0c0d\r\nDTITLE=Die Brise / Sommer\r\nDTITLE= am Meer\r\nTTITLE0=Eins\r\nTTITLE1=Zwei\r\nTTITLE3=Vier\r\n.\r\n'
  printf '\x00%s' "$entry" > "$corpus/entry"
  printf '\x00%s' $'210 OK\r\ns1.example http 8880 /~cddb/cddb.cgi N0 W0 Eins\r\ns2 cddbp 888 - N0 W0 x\r\n.\r\n' > "$corpus/sites"
  printf '\x01%s\x00%s' $'200 rock 0a0b0c0d Titel\r\n' "$entry" > "$corpus/exact"
  printf '\x01%s\x00%s' $'211 close\r\nrock 0a0b0c0d A / B\r\nfolk 12345678 C / D\r\n.\r\n' "$entry" > "$corpus/several"
  printf '\x01%s' $'202 No match\r\n' > "$corpus/nomatch"
  printf '\x02' > "$corpus/emptycache"
fi
# The font caches of Qt live to the end of the process on purpose.
supp="$out/lsan-freedb.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_freedb for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_freedb" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
