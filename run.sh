#!/usr/bin/env bash
# Builds and starts the label edition; "./run.sh card" or "./run.sh cd" start the others.
set -euo pipefail
cd "$(dirname "$0")"
# ccache hashes paths below the checkout relative to it, so other checkouts
# and worktrees of the same sources share compiled objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
case "${1:-label}" in
  label) prog=QUIRALabelSE ;;
  card)  prog=QUIRA_DodaraduzevuSE ;;
  cd)    prog=QUIRAZODazarSE ;;
  *) echo "usage: ./run.sh [label|card|cd]" >&2; exit 2 ;;
esac
[[ $# -gt 0 ]] && shift
scripts/ensure-packages.sh
scripts/configure.sh
build="${BUILD_DIR:-build}"
cmake --build "$build" --target "$prog"
exec "$build/editions/$prog" "$@"
