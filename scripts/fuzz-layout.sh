#!/usr/bin/env bash
# Fuzzes the text layout files of the design wizards (target fuzz_layout) for the given number of seconds.
#   scripts/fuzz-layout.sh [SECONDS]   (default 60 s)
# See scripts/fuzz.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" fuzz_layout "${1:-60}"
