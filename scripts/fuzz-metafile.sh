#!/usr/bin/env bash
# Builds the metafile fuzz targets with clang's libFuzzer (address and
# undefined behaviour sanitizers) and runs each for the given number of
# seconds.
#   scripts/fuzz-metafile.sh [SECONDS] [TARGET...]   (default 60 s, both)
# Targets: fuzz_wmf (placeable WMF records), fuzz_emf (EMF records); both
# load and draw on a 256 x 256 bitmap, upright and at 30 degrees. The
# libraries they need are built instrumented in build-fuzz/lib. Corpus and
# crash files go to build-fuzz/; the seeds are the metafiles of
# tests/data/metafile (WMFs without their placeable header, as the target
# makes it). FUZZ_MAX_LEN caps the input length (default 65536). Not part of
# the normal build or of ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
out="${FUZZ_DIR:-$here/build-fuzz}"
mkdir -p "$out"

cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$here" $(pkg-config --cflags Qt6Core Qt6Gui))
libs=($(pkg-config --libs Qt6Core Qt6Gui Qt6PrintSupport Qt6Widgets))

targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(fuzz_wmf fuzz_emf)

if [[ ! -f "$out/lib/build.ninja" ]]; then
  cmake -S "$here" -B "$out/lib" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
fi
cmake --build "$out/lib" --target core
archives=("$out/lib/core/libcore.a" "$out/lib/platform/libplatform.a" "$out/lib/resources/libresources.a")

for t in "${targets[@]}"; do
  src="$here/bench/fuzz/$t.cpp"
  newest=$(ls -t "$src" "${archives[@]}" | head -1)
  if [[ ! -x "$out/$t" || "$newest" -nt "$out/$t" ]]; then
    echo "Building $t"
    # The resource library's initialiser registers the compiled-in resources.
    "$cxx" "${flags[@]}" "$src" -Wl,--whole-archive "$out/lib/resources/libresources.a" -Wl,--no-whole-archive \
      "$out/lib/core/libcore.a" "$out/lib/platform/libplatform.a" "${libs[@]}" -o "$out/$t"
  fi
  corpus="$out/corpus-$t"
  mkdir -p "$corpus"
  if [[ "$t" == fuzz_wmf ]]; then
    for f in "$here"/tests/data/metafile/wmf/*/*.wmf; do
      # Box (bytes 6..13 of the placeable header), then the metafile.
      [[ "$(head -c4 "$f" | od -An -tx1 | tr -d ' ')" == d7cdc69a ]] || continue
      seed="$corpus/seed-$(basename "$f")"
      [[ -f "$seed" ]] || { dd if="$f" bs=1 skip=6 count=8 status=none; tail -c +23 "$f"; } > "$seed"
    done
  else
    cp -n "$here"/tests/data/metafile/emf/*/*.emf "$corpus"/ 2>/dev/null || true
  fi
  # Font lookups of the system's font library keep caches for the process.
  printf 'leak:libfontconfig.so\n' > "$out/lsan-suppressions.txt"
  echo "Running $t for $seconds s"
  (cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$out/lsan-suppressions.txt" \
     QT_QPA_PLATFORM=offscreen \
     "./$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${FUZZ_MAX_LEN:-65536}" \
     -print_final_stats=1 "$corpus")
done
