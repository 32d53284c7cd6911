#!/usr/bin/env bash
# Builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
# ccache hashes paths below the checkout relative to it, so other checkouts
# and worktrees of the same sources share compiled objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
scripts/ensure-packages.sh
scripts/configure.sh
build="${BUILD_DIR:-build}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# An entry without a timeout of its own stops after 10 minutes.
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
