#!/usr/bin/env bash
# Builds the picture tests with ThreadSanitizer (build-tsan/) and runs the
# thumbnail worker, cache and chooser tests. The distribution's Qt is not
# instrumented: tests/tsan.supp hides what happens inside its libraries.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-tsan"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
fi
cmake --build "$build" --target pictures_tests
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 suppressions=$here/tests/tsan.supp" \
  "$build/tests/pictures/pictures_tests" \
  --gtest_filter='PicFileList*:ThumbManager*:Chooser*:FitIntoBox*:GdiPlus*'
