#!/usr/bin/env bash
# Fuzzes the freedb replies, the lookup sequence and the cache file (target fuzz_freedb) for the given number of seconds.
#   scripts/fuzz-freedb.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_freedb "${1:-60}"
