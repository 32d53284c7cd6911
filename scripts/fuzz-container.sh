#!/usr/bin/env bash
# Fuzzes the block container of the caches (target fuzz_container) for the given number of seconds.
#   scripts/fuzz-container.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_container "${1:-60}"
