#!/usr/bin/env bash
# Configures the build folder once; later calls only build.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUIRA_UNITY_BUILD="${QUIRA_UNITY_BUILD:-OFF}"
fi
