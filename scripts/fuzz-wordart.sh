#!/usr/bin/env bash
# Fuzzes the WordArt outlines (target fuzz_wordart) for the given number of seconds.
#   scripts/fuzz-wordart.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_wordart "${1:-60}"
