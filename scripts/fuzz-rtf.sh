#!/usr/bin/env bash
# Builds the RTF fuzz targets with clang's libFuzzer (address and undefined
# behaviour sanitizers) and runs each for the given number of seconds.
#   scripts/fuzz-rtf.sh [SECONDS] [TARGET...]   (default 60 s, every target)
# Targets: fuzz_rtf_parser (the parser alone), fuzz_rtf_drawer (tokens,
# measuring, merging, wrapping, drawing on a recording canvas),
# fuzz_richedit (the editing control: load, save, the drawer reads the saved
# text, load and save again give the same bytes), fuzz_rtf_table (the table
# stream reader: damage leaves the table unchanged, a loaded table draws and
# saves the bytes it loads again). The libraries
# the drawer needs are built instrumented in build-fuzz/lib. Corpus and crash
# files go to build-fuzz/; the seeds are the RTF files of tests/data/rtf.
# FUZZ_MAX_LEN caps the input length (default 65536). Not part of the normal
# build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
out="${FUZZ_DIR:-$here/build-fuzz}"
mkdir -p "$out"

cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$here" $(pkg-config --cflags Qt6Core Qt6Gui))
libs=($(pkg-config --libs Qt6Core Qt6Gui))

# Target name -> the sources (or instrumented libraries) it needs besides its own file.
declare -A sources=(
  [fuzz_rtf_parser]="@richtext @core @platform @resources"
  [fuzz_rtf_drawer]="@richtext @core @platform @resources"
  [fuzz_richedit]="document/RTFTextCodePages.cpp @richtext @core @platform @resources"
  [fuzz_rtf_table]="@richtext @core @platform @resources"
)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(fuzz_rtf_parser fuzz_rtf_drawer fuzz_richedit fuzz_rtf_table)

build_libs() {
  if [[ ! -f "$out/lib/build.ninja" ]]; then
    cmake -S "$here" -B "$out/lib" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
  fi
  cmake --build "$out/lib" --target richtext
}

for t in "${targets[@]}"; do
  src=("$here/bench/fuzz/$t.cpp")
  extra=()
  for s in ${sources[$t]}; do
    if [[ "$s" == @* ]]; then
      extra+=("$out/lib/${s#@}/lib${s#@}.a")
    else
      src+=("$here/$s")
    fi
  done
  if [[ ${#extra[@]} -gt 0 ]]; then
    build_libs
    extra+=($(pkg-config --libs Qt6PrintSupport Qt6Widgets) -lcups)
  fi
  inputs=("${src[@]}" "$here"/richtext/*.h "$here"/core/*.h "$here"/platform/*.h)
  for e in "${extra[@]}"; do [[ -f "$e" ]] && inputs+=("$e"); done
  newest=$(ls -t "${inputs[@]}" | head -1)
  if [[ ! -x "$out/$t" || "$newest" -nt "$out/$t" ]]; then
    echo "Building $t"
    "$cxx" "${flags[@]}" "${src[@]}" "${extra[@]}" "${libs[@]}" -o "$out/$t"
  fi
  corpus="$out/corpus-$t"
  mkdir -p "$corpus"
  if [[ $t == fuzz_rtf_table ]]; then
    cp -n "$here"/tests/data/rtftable/*.bin "$corpus"/ 2>/dev/null || true
  else
    cp -n "$here"/tests/data/rtf/*.rtf "$corpus"/ 2>/dev/null || true
  fi
  echo "Running $t for $seconds s"
  (cd "$out" && ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen \
     "./$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${FUZZ_MAX_LEN:-65536}" \
     -print_final_stats=1 "$corpus")
done
