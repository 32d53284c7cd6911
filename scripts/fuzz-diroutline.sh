#!/usr/bin/env bash
# Fuzzes the folder outline figure's record and undo state (target fuzz_diroutline) for the given number of seconds.
#   scripts/fuzz-diroutline.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_diroutline "${1:-60}"
