#!/usr/bin/env bash
# Builds the clipboard fuzz target with clang's libFuzzer (address and
# undefined behaviour sanitizers) and runs it for the given number of seconds.
#   scripts/fuzz-clipboard.sh [SECONDS]   (default 60 s)
# The first byte of an input chooses the path: 0/1 figure records, 2 a
# metafile (bit 4: offered as WMF), 3 a picture. Libraries are built in
# build-fuzz/clipboard; corpus and crashes go to build-fuzz/. Seeds: figure
# blocks the target writes itself, the sample metafiles and pictures of
# tests/data. Not part of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/clipboard"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_clipboard

corpus="$out/corpus-fuzz_clipboard"
mkdir -p "$corpus"
CLIP_MAKE_SEEDS="$corpus" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/bench/fuzz_clipboard" || true
n=0
for f in "$here"/tests/data/metafile/emf/corpus/*.emf "$here"/tests/data/metafile/wmf/corpus/*.wmf; do
  [[ -f "$f" && $(stat -c %s "$f") -le 65535 ]] || continue
  case "$f" in *.wmf) p='\x06' ;; *) p='\x02' ;; esac
  { printf "$p"; cat "$f"; } > "$corpus/meta-$n"; n=$((n + 1))
done
for f in "$here"/tests/data/pictures/*; do
  [[ -f "$f" && $(stat -c %s "$f") -le 65535 ]] || continue
  { printf '\x03'; cat "$f"; } > "$corpus/pict-$n"; n=$((n + 1))
done
# The font caches of Qt and of the font service live to the end of the
# process on purpose; their blocks are no leak of the paste.
supp="$out/lsan-clipboard.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_clipboard for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_clipboard" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
