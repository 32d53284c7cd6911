#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer and the address and
# undefined-behaviour sanitizers, and runs it for the given number of seconds.
#   scripts/fuzz.sh TARGET [SECONDS]   (default 60 s)
#   scripts/fuzz.sh --replay TARGET... (each seed once, no fuzzing)
#   scripts/fuzz.sh --list             (the targets)
# TARGET is a source tests/fuzz/fuzz_*.cpp without its extension. Every
# target is built in the one folder build-fuzz/san (FUZZ_DIR replaces
# build-fuzz). The working corpus build-fuzz/corpus-TARGET starts from the
# target's seeds (tests/fuzz/seeds/TARGET and the sample files that
# tests/fuzz/CMakeLists.txt names); crash, leak and timeout files land in
# build-fuzz/. FUZZ_MAX_LEN overrides the target's longest input;
# FUZZ_TIMEOUT is the seconds one input may take (default 25: a loaded
# machine makes the fuzzer's clock slow); FUZZ_OPTIONS adds options of libFuzzer ("-fork=2 -ignore_crashes=1" goes on
# after a find and collects them all). Exits 0
# after a clean run. An input that failed is kept in tests/fuzz/seeds/TARGET
# once fixed, so that ctest replays it (tests "TARGET_replay").
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "${1:-}" == --list ]]; then
  for f in "$here"/tests/fuzz/fuzz_*.cpp; do basename "$f" .cpp; done
  exit 0
fi
replay=0
if [[ "${1:-}" == --replay ]]; then
  replay=1
  shift
fi
target="${1:?usage: scripts/fuzz.sh TARGET [SECONDS]; scripts/fuzz.sh --list names the targets}"
seconds="${2:-60}"
targets=("$target")
[[ $replay == 1 ]] && targets=("$@")
for t in "${targets[@]}"; do
  [[ -f "$here/tests/fuzz/$t.cpp" ]] || { echo "No fuzz target $t (scripts/fuzz.sh --list)" >&2; exit 2; }
done
# Paths below the checkout count relative in ccache, as in test.sh.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
out="${FUZZ_DIR:-$here/build-fuzz}"
build="$out/san"
mkdir -p "$out"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [[ ! -f "$build/build.ninja" ]]; then
  CXX="${CXX_FUZZ:-clang++}" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIRA_FUZZ=ON -DQUIRA_UNITY_BUILD="${QUIRA_UNITY_BUILD:-OFF}" \
    -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" -DCMAKE_EXE_LINKER_FLAGS="$san"
fi
cmake --build "$build" --target "${targets[@]}"
if [[ $replay == 1 ]]; then
  # The seeds of each target once, under the sanitizers.
  pattern="$(printf '^%s_replay$|' "${targets[@]}")"
  exec ctest --test-dir "$build" -R "${pattern%|}" --output-on-failure
fi

corpus="$out/corpus-$target"
mkdir -p "$corpus"
# Seeds under the name of their content, as the fuzzer names its finds.
while IFS= read -r f; do
  [[ -n "$f" ]] || continue
  cp -n "$f" "$corpus/$(sha1sum < "$f" | cut -c1-40)"
done < "$build/tests/fuzz/$target.seeds"
mapfile -t options < "$build/tests/fuzz/$target.options"
[[ -n "${FUZZ_MAX_LEN:-}" ]] && options+=("-max_len=$FUZZ_MAX_LEN")
read -r -a more <<< "${FUZZ_OPTIONS:-}"
options+=("${more[@]}")
echo "Running $target for $seconds s"
# The suppressions name caches that live to the end of the process on purpose.
cd "$out"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$here/tests/fuzz/lsan.supp" QT_QPA_PLATFORM=offscreen \
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-25}" -rss_limit_mb=2048 "${options[@]}" \
  -artifact_prefix="$out/$target-" -print_final_stats=1 "$corpus"
