#!/usr/bin/env bash
# Fuzzes the folder-listing stream (target fuzz_treedata) for the given number of seconds.
#   scripts/fuzz-treedata.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_treedata "${1:-60}"
