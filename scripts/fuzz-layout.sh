#!/usr/bin/env bash
# Builds the text layout fuzz target (layout reader, rich text of the
# elements, placeholders, scaled painting) with clang's libFuzzer (address
# and undefined behaviour sanitizers) and runs it for the given number of
# seconds.
#   scripts/fuzz-layout.sh [SECONDS]   (default 60 s)
# The libraries are built by CMake in build-fuzz/layout with the sanitizers;
# corpus and crash files go to build-fuzz/. The seeds are the layouts in
# editions/Wizzard. Not part of the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/layout"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target fuzz_layout

corpus="$out/corpus-fuzz_layout"
mkdir -p "$corpus"
find "$here/editions/Wizzard" -iname '*.ini' -exec cp -n {} "$corpus/" \; 2>/dev/null || true
printf '[Template]\r\nWidth=100\r\nHeight=50\r\nFigCount=2\r\n[Fig0]\r\nClassName=TRTFText\r\nCenterX=50\r\nCenterY=25\r\nWidth=80\r\nHeight=10\r\nTextCount=2\r\nText0={Name} \\\\ {x}\r\nText1=\xc5\x81\xc3\xb3d\xc5\xba\r\nFontBold=1\r\n[Fig1]\r\nClassName=TRotateRTFText\r\nWidth=40\r\nKerning=1,5\r\nRotTextStyle=1\r\nTextCount=1\r\nText0=Rund\r\nIsRTF=0\r\n' > "$corpus/seed_two"
printf '[Template]\r\nFigCount=1\r\n[Fig0]\r\nClassName=TRTFText\r\nIsRTF=1\r\nTextCount=2\r\nText0={\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 A\r\nText1=\\par B}\r\n' > "$corpus/seed_rtf"
# The font caches of Qt and of the font service live to the end of the
# process on purpose; their blocks are no leak of the target.
supp="$out/lsan-layout.supp"
printf 'leak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\n' > "$supp"
echo "Running fuzz_layout for $seconds s"
(cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$supp" QT_QPA_PLATFORM=offscreen \
   "$build/bench/fuzz_layout" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
   -max_len=65536 -print_final_stats=1 "$corpus")
