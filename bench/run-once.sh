#!/usr/bin/env bash
# Runs one benchmark program once, briefly (each case as few iterations as
# it allows), in a home and temporary folder of its own, so that the build's
# tests notice a benchmark that can no longer run. Nothing is timed here.
# Usage: run-once.sh PROGRAM [benchmark arguments]
set -euo pipefail
prog="$(realpath "$1")"
shift
home="$(mktemp -d "${TMPDIR:-/tmp}/bench-once.XXXXXX")"
trap 'rm -rf "$home"' EXIT
# A database server the benchmark starts runs as another user: it must
# reach its folder below this one.
chmod 711 "$home"
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/tmp"
cd "$home"
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
  TMPDIR="$home/tmp" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$prog" --benchmark_min_time=0 "$@"
